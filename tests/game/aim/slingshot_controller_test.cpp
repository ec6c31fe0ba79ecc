/*
 * Drives the slingshot's aiming visuals (a row of orbit dots, an arrow and a marker) without a
 * display and reads back their transforms, colours, active flags and tween count. The fixture
 * builds the three visuals, hands them to the controller and runs one frame so that the dots exist
 * before a test body starts. Most tests then go through the controller, which passes each call on
 * to the visuals. The tests after the fixture's own build smaller scenes, for an arrow that is
 * hidden or has no sprite and for a controller with nothing attached.
 */
#include "game/aim/slingshot_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "game/data/consts.h"

using engine::Color;
using engine::FrameDriver;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using game::Consts;
using game::ShootAim;
using game::ShootArrow;
using game::ShootOrbit;
using game::SlingshotController;

namespace {

const Vec3 kSegmentPos{0.5f, 1.0f, -2.0f};
const Vec3 kArrowEuler{10.0f, 0.0f, 5.0f};
// Not 1, so a stretch that replaced the placed length instead of multiplying it would show: ratio
// 2 must give 4, not 2.
constexpr float kArrowScaleY = 2.0f;
const Vec3 kAimScale{0.5f, 0.5f, 0.5f};

// The aiming visuals as the game scene places them: an orbit container with one
// dot, a tilted arrow sprite and a marker mesh, all behind the controller.
class SlingshotTest : public ::testing::Test {
  protected:
    // Order matters here. The placed poses are set before the components that read them are added,
    // and the segment is linked before the first frame, because the orbit makes its dots from it.
    // Tests therefore start with all dots present and the controller fully wired.
    SlingshotTest() {
        dotMaterial->SetMainColor({0.3f, 0.3f, 0.3f, 1.0f});
        controller = &scene.CreateObject("SlingshotController").AddComponent<SlingshotController>();

        container = &scene.CreateObject("Orbit");
        auto& segment = scene.CreateObject("Segment", container);
        segment.GetTransform().SetPosition(kSegmentPos);
        segment.AddComponent<engine::MeshRenderer>().SetSharedMaterial(dotMaterial);
        auto& orbitObject = scene.CreateObject("ShootOrbit");
        orbit = &orbitObject.AddComponent<ShootOrbit>();
        orbit->segment = &segment;

        arrowObject = &scene.CreateObject("Arrow");
        arrowObject->GetTransform().SetLocalEulerAngles(kArrowEuler);
        arrowObject->GetTransform().SetLocalScale({1.0f, kArrowScaleY, 1.0f});
        sprite = &arrowObject->AddComponent<engine::SpriteRenderer>();
        arrow = &arrowObject->AddComponent<ShootArrow>();

        aimObject = &scene.CreateObject("Aim");
        aimObject->GetTransform().SetLocalScale(kAimScale);
        aimRenderer = &aimObject->AddComponent<engine::MeshRenderer>();
        aimRenderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit"));
        aim = &aimObject->AddComponent<ShootAim>();

        controller->orbit = orbit;
        controller->arrow = arrow;
        controller->aim = aim;
        driver.RunFrames(1);  // the orbit makes its dots before its first frame
    }

    // Dereferences without a check, so it needs an index below ORBIT_POINTS_NUM and an orbit that
    // has already made its dots; an orbit without a segment gives null.
    engine::SceneObject& Dot(int i) { return *orbit->PointObject(i); }
    Color DotColor(int i) {
        return Dot(i).GetComponent<engine::MeshRenderer>()->SharedMaterial()->MainColor();
    }
    Color AimColor() { return aimRenderer->GetMaterial()->MainColor(); }

    // The driver takes a reference to the scene, so the scene must be declared first: members are
    // built in this order and destroyed in reverse. The raw pointers below only borrow objects
    // that live in the scene.
    engine::Scene scene;
    FrameDriver driver{scene};
    std::shared_ptr<engine::Material> dotMaterial = std::make_shared<engine::Material>("Unlit");
    SlingshotController* controller = nullptr;
    engine::SceneObject* container = nullptr;
    ShootOrbit* orbit = nullptr;
    engine::SceneObject* arrowObject = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    ShootArrow* arrow = nullptr;
    engine::SceneObject* aimObject = nullptr;
    engine::MeshRenderer* aimRenderer = nullptr;
    ShootAim* aim = nullptr;
};

// Points on a falling curve, x rising by 0.1 a step so that no two are equal and a dot given the
// wrong point is noticed. Point 0 is (0, 2, -1) and point 9 is about (0.9, -2.05, -2.8). Zero
// gives an empty list.
std::vector<Vec3> Points(int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({0.1f * i, 2.0f - 0.05f * i * i, -1.0f - 0.2f * i});
    return out;
}

}  // namespace

TEST_F(SlingshotTest, OrbitHasTenDotsSharingOnePrivateMaterial) {
    // The segment was already a child of the container, so a total of ten means it is not left
    // behind as an eleventh next to the dots.
    EXPECT_EQ(container->ChildCount(), static_cast<size_t>(Consts::ORBIT_POINTS_NUM));
    auto first = Dot(0).GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_NE(first, dotMaterial);  // a copy: the asset others use stays as it was
    EXPECT_EQ(first->MainColor(), dotMaterial->MainColor());
    for (int i = 0; i < Consts::ORBIT_POINTS_NUM; ++i) {
        EXPECT_EQ(Dot(i).Parent(), container);
        EXPECT_EQ(Dot(i).GetTransform().Position(), kSegmentPos);
        // Compares pointers, not contents: with one material object behind all the dots, a single
        // colour change reaches every one of them.
        EXPECT_EQ(Dot(i).GetComponent<engine::MeshRenderer>()->SharedMaterial(), first);
    }
}

TEST_F(SlingshotTest, OrbitPointsMoveTheDotsOnlyWithExactlyTen) {
    auto ten = Points(Consts::ORBIT_POINTS_NUM);
    controller->SetOrbitPoints(ten);
    for (int i = 0; i < Consts::ORBIT_POINTS_NUM; ++i)
        EXPECT_EQ(Dot(i).GetTransform().Position(), ten[static_cast<size_t>(i)]);

    for (int n : {9, 11, 0}) {
        // A new capture for each count, so the warning has to come from this call and not from an
        // earlier pass of the loop.
        LogCapture log;
        auto wrong = Points(n);
        controller->SetOrbitPoints(wrong);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "Orbit points length must be 10")) << n;
        for (int i = 0; i < Consts::ORBIT_POINTS_NUM; ++i)
            EXPECT_EQ(Dot(i).GetTransform().Position(), ten[static_cast<size_t>(i)]) << n;
    }
}

TEST_F(SlingshotTest, ArrowStretchIsClampedToHalfAndFourTimesItsPlacedLength) {
    struct Case {
        float ratio;
        float expectedFactor;
    };
    // Ratios below, on, between and beyond the limits 0.5 and 4. With a placed length of 2, ratio
    // 0.2 becomes 0.5 and gives 1, and ratio 10 becomes 4 and gives 8. A negative ratio also ends
    // at the lower limit, so the arrow never flips. The arrow is not reset between cases, so each
    // result must start from the placed length.
    const Case cases[] = {{0.2f, 0.5f}, {0.5f, 0.5f},  {1.0f, 1.0f}, {2.0f, 2.0f},
                          {4.0f, 4.0f}, {10.0f, 4.0f}, {-3.0f, 0.5f}};
    for (const Case& c : cases) {
        arrow->Expand(c.ratio);
        Vec3 scale = arrowObject->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.y, c.expectedFactor * kArrowScaleY) << c.ratio;
        EXPECT_FLOAT_EQ(scale.x, 1.0f) << c.ratio;
        EXPECT_FLOAT_EQ(scale.z, 1.0f) << c.ratio;
    }
}

TEST_F(SlingshotTest, ArrowTurnsRelativeToItsPlacedAngles) {
    // The second argument is added to the placed z angle and the third to the placed x angle: z =
    // 5 + 30 = 35 and x = 10 + 60 = 70.
    controller->ExpandAndRotateArrow(1.5f, 30.0f, 60.0f);
    Vec3 e = arrowObject->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 70.0f, 1e-3f);
    EXPECT_NEAR(e.z, 35.0f, 1e-3f);
    EXPECT_FLOAT_EQ(arrowObject->GetTransform().LocalScale().y, 1.5f * kArrowScaleY);

    // A second computation starts again from the placed pose, not from the last one.
    controller->ExpandAndRotateArrow(1.0f, -20.0f, 0.0f);
    e = arrowObject->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.z, 345.0f, 1e-3f);  // 5 - 20, read back in [0, 360)
}

TEST_F(SlingshotTest, AllThreeVisualsChangeColourTogether) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // controller comes in as the argument.
        void (*apply)(SlingshotController&);
        Color color;
    };
    // Neutral is white for the dots too, not the 0.3 grey their material started with. It comes
    // after each of the other colours, so it has to undo both.
    const Case cases[] = {
        {"correct", [](SlingshotController& c) { c.SetCorrectColor(); },
         Consts::ANSWER_LINE_COLOR_CORRECT},
        {"neutral", [](SlingshotController& c) { c.ResetColor(); }, Color::White()},
        {"incorrect", [](SlingshotController& c) { c.SetIncorrectColor(); },
         Consts::ANSWER_LINE_COLOR_INCORRECT},
        {"neutral again", [](SlingshotController& c) { c.ResetColor(); }, Color::White()},
    };
    for (const Case& c : cases) {
        c.apply(*controller);
        for (int i = 0; i < Consts::ORBIT_POINTS_NUM; ++i)
            EXPECT_EQ(DotColor(i), c.color) << c.what;
        EXPECT_EQ(sprite->color, c.color) << c.what;
        EXPECT_EQ(AimColor(), c.color) << c.what;
    }
    EXPECT_EQ(dotMaterial->MainColor(), Color(0.3f, 0.3f, 0.3f, 1.0f));  // the asset is untouched
}

// Each cue shows its own mark beside its colour, one at a time, whatever came before;
// a mark the scene leaves out is skipped and the others still switch.
TEST_F(SlingshotTest, EachColourShowsItsOwnMarkAndHidesTheOthers) {
    engine::SceneObject& neutral = scene.CreateObject("Ring", aimObject);
    engine::SceneObject& correct = scene.CreateObject("Check", aimObject);
    engine::SceneObject& incorrect = scene.CreateObject("Cross", aimObject);
    // Starts as a scene at rest would look, with only the neutral mark showing, so the first case
    // has to both hide one mark and show another.
    correct.SetActive(false);
    incorrect.SetActive(false);
    aim->neutralMark = &neutral;
    aim->correctMark = &correct;
    aim->incorrectMark = &incorrect;
    struct Case {
        const char* what;
        void (*apply)(SlingshotController&);
        bool isNeutralShown, isCorrectShown, isIncorrectShown;
    };
    // The repeated duplicate checks that a cue sets the marks to a fixed state: if it toggled
    // them, the second call would hide the cross again.
    const Case cases[] = {
        {"on target", [](SlingshotController& c) { c.SetCorrectColor(); }, false, true, false},
        {"a duplicate", [](SlingshotController& c) { c.SetIncorrectColor(); }, false, false, true},
        {"again a duplicate", [](SlingshotController& c) { c.SetIncorrectColor(); }, false, false,
         true},
        {"neutral", [](SlingshotController& c) { c.ResetColor(); }, true, false, false},
        {"on target again", [](SlingshotController& c) { c.SetCorrectColor(); }, false, true,
         false},
    };
    for (const Case& c : cases) {
        c.apply(*controller);
        EXPECT_EQ(neutral.ActiveSelf(), c.isNeutralShown) << c.what;
        EXPECT_EQ(correct.ActiveSelf(), c.isCorrectShown) << c.what;
        EXPECT_EQ(incorrect.ActiveSelf(), c.isIncorrectShown) << c.what;
    }

    aim->correctMark = nullptr;
    // Shows the cross first, so that the next call has a mark to hide. With no on-target mark to
    // show in its place, all remaining marks end up hidden.
    controller->SetIncorrectColor();
    controller->SetCorrectColor();
    EXPECT_FALSE(neutral.ActiveSelf()) << "without an on-target mark";
    EXPECT_FALSE(incorrect.ActiveSelf()) << "without an on-target mark";
    EXPECT_EQ(AimColor(), Consts::ANSWER_LINE_COLOR_CORRECT) << "the colour still changes";
}

TEST_F(SlingshotTest, StartAimShowsAllAndResetsTheArrowPose) {
    controller->EndAim();
    // Changes the arrow while it is hidden, to length 3 * 2 = 6 and angles x = 30, z = 45.
    // StartAim must bring back 2, 10 and 5, so a pose left over from the last aim cannot appear in
    // the next one.
    controller->ExpandAndRotateArrow(3.0f, 40.0f, 20.0f);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FALSE(arrowObject->ActiveSelf());
    EXPECT_FALSE(aimObject->ActiveSelf());

    controller->StartAim();
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_TRUE(arrowObject->ActiveSelf());
    EXPECT_TRUE(aimObject->ActiveSelf());
    EXPECT_FLOAT_EQ(arrowObject->GetTransform().LocalScale().y, kArrowScaleY);
    Vec3 e = arrowObject->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, kArrowEuler.x, 1e-3f);
    EXPECT_NEAR(e.z, kArrowEuler.z, 1e-3f);

    controller->SetAimPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(aimObject->GetTransform().Position(), Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(SlingshotTest, MarkerPulsesAndEndAimLeavesItAtItsPlacedScale) {
    controller->StartAim();
    driver.RunSeconds(0.3f);
    // The pulse takes 0.3 s to grow by a tenth, from 0.5 to 0.55, and 0.3 s to shrink back. The
    // tolerance leaves room for time advancing in whole frames.
    EXPECT_NEAR(aimObject->GetTransform().LocalScale().x, kAimScale.x * 1.1f, 0.002f);
    driver.RunSeconds(0.3f);
    EXPECT_NEAR(aimObject->GetTransform().LocalScale().x, kAimScale.x, 0.002f);
    driver.RunSeconds(0.3f);  // at its largest again

    // Ends the aim at the peak, where the scale is about 0.55, so the placed 0.5 is only found if
    // EndAim restores it itself.
    controller->EndAim();
    EXPECT_FALSE(aimObject->ActiveSelf());
    EXPECT_EQ(aimObject->GetTransform().LocalScale(), kAimScale);
    driver.RunSeconds(0.5f);  // no pulse left to move it
    EXPECT_EQ(aimObject->GetTransform().LocalScale(), kAimScale);

    // Aiming twice in a row keeps one pulse, not two fighting ones.
    controller->StartAim();
    controller->StartAim();
    // The pulse is the only tween in this scene, so a count of one means the second StartAim
    // replaced the first pulse. The growth below is timed from that second call.
    EXPECT_EQ(scene.Tweens().ActiveCount(), 1u);
    driver.RunSeconds(0.3f);
    EXPECT_NEAR(aimObject->GetTransform().LocalScale().x, kAimScale.x * 1.1f, 0.002f);
}

// The arrow can be driven while its object is still hidden and never woken.
TEST(ShootArrowBeforeCreation, ReadsItsPlacedPoseFirst) {
    engine::Scene scene;
    auto& holder = scene.CreateObject("Hidden");
    // The parent is inactive before the arrow is created, and no frame is run, so the arrow's
    // first call has to read the placed pose itself instead of relying on an earlier set-up step.
    holder.SetActive(false);
    auto& arrowObject = scene.CreateObject("Arrow", &holder);
    arrowObject.GetTransform().SetLocalScale({1.0f, 3.0f, 1.0f});
    arrowObject.GetTransform().SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    auto& sprite = arrowObject.AddComponent<engine::SpriteRenderer>();
    auto& arrow = arrowObject.AddComponent<ShootArrow>();

    arrow.SetCorrectColor();
    EXPECT_EQ(sprite.color, Consts::ANSWER_LINE_COLOR_CORRECT);
    arrow.Expand(2.0f);
    // Stays at 3 * 2 = 6; stretching the already stretched arrow would give 12.
    arrow.Expand(2.0f);  // not compounded: the default was read once
    EXPECT_FLOAT_EQ(arrowObject.GetTransform().LocalScale().y, 6.0f);
    arrow.Rotate(0.0f, 30.0f);
    EXPECT_NEAR(arrowObject.GetTransform().LocalEulerAngles().x, 50.0f, 1e-3f);
}

TEST(ShootArrowWithoutSprite, StretchesFromItsPlacedScaleEveryTime) {
    engine::Scene scene;
    auto& arrowObject = scene.CreateObject("Arrow");
    auto& arrow = arrowObject.AddComponent<ShootArrow>();
    arrow.SetIncorrectColor();  // no sprite: nothing to colour, nothing breaks
    arrow.Expand(2.0f);
    arrow.Expand(2.0f);
    // The default scale of 1 stretched by 2; compounding the two calls would give 4. The missing
    // sprite must not stop the placed scale from being read.
    EXPECT_FLOAT_EQ(arrowObject.GetTransform().LocalScale().y, 2.0f);
}

TEST(SlingshotMissingVisuals, EveryOperationSkipsWhatIsAbsent) {
    engine::Scene scene;
    FrameDriver driver(scene);
    auto& controller =
        scene.CreateObject("SlingshotController").AddComponent<SlingshotController>();
    // An orbit without a segment has no dots.
    auto& orbit = scene.CreateObject("ShootOrbit").AddComponent<ShootOrbit>();
    driver.RunFrames(1);

    auto ten = Points(Consts::ORBIT_POINTS_NUM);
    // Starts after the first frame, so it covers only the controller calls below. The list has the
    // right length, so no length warning is due either.
    LogCapture log;
    // The first pass has no orbit at all, the second an orbit without dots. The arrow and the
    // marker stay unset in both, so each operation has to check every visual for itself and skip
    // it without a log entry.
    for (int withOrbit = 0; withOrbit < 2; ++withOrbit) {
        controller.orbit = withOrbit ? &orbit : nullptr;
        controller.StartAim();
        controller.SetCorrectColor();
        controller.SetIncorrectColor();
        controller.ResetColor();
        controller.SetOrbitPoints(ten);
        controller.ExpandAndRotateArrow(2.0f, 10.0f, 10.0f);
        controller.SetAimPosition({1.0f, 1.0f, 1.0f});
        controller.EndAim();
    }
    EXPECT_EQ(orbit.PointObject(0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}
