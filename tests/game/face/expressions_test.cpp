// Eye and lip expressions on a bare part object: the weights of blend shape 0 over
// time at a fixed 1/60 s step, the end-of-level looks, and what is never touched.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/face/eye.h"
#include "game/face/mouth.h"

using engine::SkinnedMeshRenderer;
using game::Eye;
using game::Mouth;
using EyeStatus = game::Eye::EyelidShapeStatus;
using LipStatus = game::Mouth::LipShapeStatus;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// At 2.5 a frame, a full move between 0 and 100 takes 40 frames, the figure most timings below
// rest on.
constexpr float kWeightPerFrame = 150.0f * kStep;  // 2.5

// Members are built in this order and destroyed in reverse: the log capture is in place before the
// scene exists, and the driver, which is built on the scene, goes before it.
class ExpressionTest : public ::testing::Test {
  protected:
    // A part object with a one-vertex mesh that has a single blend shape.
    SkinnedMeshRenderer& MakeShapeMesh(engine::SceneObject& parent) {
        auto mesh = std::make_shared<engine::Mesh>("shape");
        mesh->SetPositions({{0, 0, 0}});
        mesh->AddBlendShape("shape0", {{0, 1, 0}});
        auto& renderer = scene.CreateObject("Mesh", &parent).AddComponent<SkinnedMeshRenderer>();
        renderer.SetSharedMesh(mesh);
        return renderer;
    }

    // The part is inactive while its component is added and filled in, so the eye comes alive with
    // its side and lid already set. Without a lid, `eyelid` keeps its unset value.
    Eye& MakeEye(bool isLeft, bool withLid = true) {
        engine::SceneObject& part = scene.CreateObject(isLeft ? "Eye_Left" : "Eye_Right");
        part.SetActive(false);
        Eye& eye = part.AddComponent<Eye>();
        eye.isLeft = isLeft;
        if (withLid) eye.eyelid = &MakeShapeMesh(part);
        part.SetActive(true);
        return eye;
    }

    // Same order as MakeEye(): the lip is assigned before the object is switched on.
    Mouth& MakeMouth(bool withLip = true) {
        engine::SceneObject& part = scene.CreateObject("Mouth");
        part.SetActive(false);
        Mouth& mouth = part.AddComponent<Mouth>();
        if (withLip) mouth.lip = &MakeShapeMesh(part);
        part.SetActive(true);
        return mouth;
    }

    // Steps frames and returns the weight of shape 0 after each.
    std::vector<float> Run(int frames, const SkinnedMeshRenderer& mesh) {
        // Entry i holds the weight after frame i + 1.
        std::vector<float> weights;
        for (int i = 0; i < frames; ++i) {
            driver.RunFrames(1);
            weights.push_back(mesh.GetBlendShapeWeight(0));
        }
        return weights;
    }

    engine::LogCapture log;
    engine::Scene scene;
    engine::FrameDriver driver{scene, kStep};
};

// Frames until the weight first equals `value` (or -1).
int FirstFrameAt(const std::vector<float>& w, float value, int from = 0) {
    // The result counts frames from 1 while `w` counts from 0, so w[result] is the frame after the
    // match. Callers use it that way to start looking at what follows. Exact equality is enough
    // because moves end exactly on their targets.
    for (size_t i = static_cast<size_t>(from); i < w.size(); ++i)
        if (w[i] == value) return static_cast<int>(i) + 1;
    return -1;
}

TEST_F(ExpressionTest, WinkClosesAt150PerSecondHoldsHalfASecondAndReopens) {
    Eye& eye = MakeEye(true);
    driver.RunFrames(1);  // past its first frame
    eye.FaceParts_OnFixedOnFace();
    // 150 frames are 2.5 s, room for 40 closing, 30 held and 40 opening, 110 in all.
    const std::vector<float> w = Run(150, *eye.eyelid);

    EXPECT_NEAR(w[0], kWeightPerFrame, 1e-3f);
    EXPECT_NEAR(w[19], 20 * kWeightPerFrame, 1e-2f);  // 50 after a third of a second
    const int closedAt = FirstFrameAt(w, 100.0f);
    // Adding 2.5 forty times in floats may end a hair under 100, which costs one more frame.
    ASSERT_GE(closedAt, 40);
    ASSERT_LE(closedAt, 41);  // 0.67 s, give or take the float sum of the steps
    // Held at 100 for 0.5 s (30 frames), then the lid comes down again.
    int reopenStart = closedAt;
    while (reopenStart < static_cast<int>(w.size()) && w[reopenStart] == 100.0f) ++reopenStart;
    // `closedAt` is already the index after the closing frame, so the difference counts just the
    // frames held.
    EXPECT_NEAR(reopenStart - closedAt, 30, 1);
    // The first frame after the hold has already moved one step, to 97.5.
    EXPECT_NEAR(w[reopenStart], 100.0f - kWeightPerFrame, 1e-2f);
    // The frame number counts from 1 and `reopenStart` from 0, so their difference includes both
    // the first and the last opening frame: 100 / 2.5 = 40.
    const int openAt = FirstFrameAt(w, 0.0f, reopenStart);
    EXPECT_NEAR(openAt - reopenStart, 40, 1);
    EXPECT_EQ(eye.Status(), EyeStatus::Open);
    EXPECT_FALSE(eye.IsWinkScheduled());
}

TEST_F(ExpressionTest, MouthSmileOnFixingHasTheWinksTiming) {
    // The smile goes up, holds and comes down in the same 40, 30 and 40 frames, each with one
    // frame of slack for float sums and timer rounding.
    Mouth& mouth = MakeMouth();
    driver.RunFrames(1);
    mouth.FaceParts_OnFixedOnFace();
    const std::vector<float> w = Run(150, *mouth.lip);
    const int upAt = FirstFrameAt(w, 100.0f);
    EXPECT_NEAR(upAt, 40, 1);
    int downStart = upAt;
    while (w[downStart] == 100.0f) ++downStart;
    EXPECT_NEAR(downStart - upAt, 30, 1);
    EXPECT_NEAR(FirstFrameAt(w, 0.0f, downStart) - downStart, 40, 1);
    EXPECT_EQ(mouth.Status(), LipStatus::Flat);
}

// One eye and one result, with the weight and status it must settle in.
struct EyeEndCase {
    bool isLeft;
    bool success;
    float weight;
    EyeStatus status;
};

// A win shuts only the left eye, which reads as a wink; a failure opens both wider than their
// resting 0, down to -50.
TEST_F(ExpressionTest, EyesTakeTheResultsLook) {
    const EyeEndCase cases[] = {
        {true, true, 100.0f, EyeStatus::Close},
        {false, true, 0.0f, EyeStatus::Open},
        {true, false, -50.0f, EyeStatus::Spread},
        {false, false, -50.0f, EyeStatus::Spread},
    };
    for (const EyeEndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.isLeft << ", success " << c.success);
        // Eyes of earlier cases stay in the scene, but each has its own mesh, so they don't
        // disturb this one.
        Eye& eye = MakeEye(c.isLeft);
        driver.RunFrames(1);
        eye.Game_OnEnded(c.success);
        driver.RunSeconds(2.0f);
        EXPECT_EQ(eye.eyelid->GetBlendShapeWeight(0), c.weight);
        EXPECT_EQ(eye.Status(), c.status);
        // Despite its name the ratio is on the weight's own scale, here from -50 to 100, not from
        // 0 to 1.
        EXPECT_EQ(eye.EyelidCloseRatio(), c.weight);
    }
}

TEST_F(ExpressionTest, LipsRiseOnSuccessAndDropOnFailure) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        Mouth& mouth = MakeMouth();
        driver.RunFrames(1);
        mouth.Game_OnEnded(success);
        const std::vector<float> w = Run(120, *mouth.lip);
        const float goal = success ? 100.0f : -100.0f;
        // Up and down are both 100 away from rest, so either takes the same 40 frames. The last of
        // the 120 frames then shows that the lip stays there.
        EXPECT_NEAR(FirstFrameAt(w, goal), 40, 1);
        EXPECT_EQ(w.back(), goal);
        EXPECT_EQ(mouth.Status(), success ? LipStatus::Up : LipStatus::Down);
    }
}

TEST_F(ExpressionTest, ASuccessMidWinkLetsTheWinkReopenTheLeftEye) {
    // The level's result usually arrives 0.5 s after the last part stuck: mid-wink.
    Eye& left = MakeEye(true);
    Eye& right = MakeEye(false);
    Mouth& mouth = MakeMouth();
    driver.RunFrames(1);
    left.FaceParts_OnFixedOnFace();
    right.FaceParts_OnFixedOnFace();
    mouth.FaceParts_OnFixedOnFace();
    // 30 frames in, the lids and the lip are at about 75 and still on their way to 100.
    driver.RunSeconds(0.5f);
    left.Game_OnEnded(true);
    right.Game_OnEnded(true);
    mouth.Game_OnEnded(true);
    // The left lid closes (about 0.67 s after the landing), holds 0.5 s, then opens.
    const std::vector<float> w = Run(180, *left.eyelid);
    const int closedAt = FirstFrameAt(w, 100.0f);
    ASSERT_GT(closedAt, 0);
    // closedAt + 28 is 29 frames after the closing one and closedAt + 32 is 33 after it. The
    // 30-frame hold ends between the two, with a little slack on each side.
    EXPECT_EQ(w[static_cast<size_t>(closedAt + 28)], 100.0f);  // still held closed
    EXPECT_LT(w[static_cast<size_t>(closedAt + 32)], 100.0f);  // reopening after 0.5 s
    // A win alone would leave the left lid at 100; here the wink already under way has the last
    // word.
    EXPECT_EQ(w.back(), 0.0f);
    EXPECT_FALSE(left.IsWinkScheduled());
    // The lip differs from the left lid: its smile was under way too, yet the result's raised look
    // remains.
    EXPECT_EQ(mouth.lip->GetBlendShapeWeight(0), 100.0f);
    EXPECT_EQ(right.eyelid->GetBlendShapeWeight(0), 0.0f);  // its wink ran to the end
}

TEST_F(ExpressionTest, TheEndLookHoldsWhenItCutsIntoTheClosedHold) {
    Eye& eye = MakeEye(true);
    Mouth& mouth = MakeMouth();
    driver.RunFrames(1);
    eye.FaceParts_OnFixedOnFace();
    mouth.FaceParts_OnFixedOnFace();
    // Frame 54 lies between closing at about frame 40 and reopening at about frame 70.
    driver.RunSeconds(0.9f);  // closed, reopen pending
    ASSERT_EQ(eye.Status(), EyeStatus::Close);
    eye.Game_OnEnded(false);
    mouth.Game_OnEnded(false);
    // The lid has 150 to fall, 1 s, and the lip 200, about 1.3 s. The 3 s also pass the moment the
    // old reopening was due, so a timer left running would show up as a wrong final weight.
    driver.RunSeconds(3.0f);
    EXPECT_EQ(eye.eyelid->GetBlendShapeWeight(0), -50.0f);
    EXPECT_EQ(mouth.lip->GetBlendShapeWeight(0), -100.0f);
}

TEST_F(ExpressionTest, ARequestMidMovementGoesOnFromTheCurrentWeight) {
    Eye& eye = MakeEye(true);
    driver.RunFrames(1);
    eye.CloseEyelid();
    // Ten steps of 2.5, well short of the closed 100.
    driver.RunFrames(10);  // 25
    eye.SpreadEyelid();
    driver.RunFrames(1);
    // 22.5 shows a single step down from 25, with neither a jump to 0 nor a finish of the closing
    // first.
    EXPECT_NEAR(eye.eyelid->GetBlendShapeWeight(0), 25.0f - kWeightPerFrame, 1e-2f);
    driver.RunSeconds(1.0f);
    EXPECT_EQ(eye.eyelid->GetBlendShapeWeight(0), -50.0f);
    // Opening from a spread lid jumps to 0 in its first frame.
    eye.OpenEyelid();
    // Opening is a fall towards 0, and -50 is already below that, so the move arrives at once and
    // the status rests in the same frame.
    driver.RunFrames(1);
    EXPECT_EQ(eye.eyelid->GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(eye.Status(), EyeStatus::Open);
}

TEST_F(ExpressionTest, RestingPartsNeverWriteTheWeight) {
    Eye& eye = MakeEye(true);
    Mouth& mouth = MakeMouth();
    driver.RunFrames(1);
    // Written straight to the meshes, behind the components' backs. Neither value is a target of
    // any look, so a single write by a resting part would show.
    eye.eyelid->SetBlendShapeWeight(0, 42.0f);
    mouth.lip->SetBlendShapeWeight(0, -7.0f);
    eye.OpenEyelid();   // already open: ignored
    mouth.ReturnLip();  // already flat: ignored
    driver.RunFrames(5);
    EXPECT_EQ(eye.eyelid->GetBlendShapeWeight(0), 42.0f);
    EXPECT_EQ(mouth.lip->GetBlendShapeWeight(0), -7.0f);
    // A movement goes on from the component's own weight, not the one set elsewhere.
    eye.CloseEyelid();
    driver.RunFrames(5);
    // Five steps from the component's own 0 give 12.5; going on from the mesh's 42 would give
    // 54.5.
    EXPECT_NEAR(eye.eyelid->GetBlendShapeWeight(0), 5 * kWeightPerFrame, 1e-2f);
}

// With no mesh to move, a request must leave the status at rest and schedule nothing, for direct
// calls as well as for the end of the level.
TEST_F(ExpressionTest, PartsWithoutTheirMeshIgnoreEveryRequest) {
    Eye& eye = MakeEye(true, false);
    Mouth& mouth = MakeMouth(false);
    driver.RunFrames(1);
    eye.WinkEyelid();
    eye.SpreadEyelid();
    eye.Game_OnEnded(true);
    mouth.RaiseAndReturnLip();
    mouth.Game_OnEnded(false);
    // Long enough for a wink to close, so a request that had been taken up after all would show in
    // the status.
    driver.RunSeconds(1.0f);
    EXPECT_EQ(eye.Status(), EyeStatus::Open);
    EXPECT_FALSE(eye.IsWinkScheduled());
    EXPECT_EQ(mouth.Status(), LipStatus::Flat);
    EXPECT_FALSE(mouth.IsLipAnimScheduled());
}

// No frame is run here: the warnings come while the parts are being made and switched on. The
// count of 2 is one for the eye and one for the mouth.
TEST_F(ExpressionTest, PartsWithoutFacePartsSayTheyWillNotReact) {
    MakeEye(true);
    MakeMouth();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no FaceParts on the object"), 2);
}

TEST_F(ExpressionTest, EyeballKeepsItsStartingWorldOrientation) {
    engine::SceneObject& part = scene.CreateObject("Eye_Left");
    part.SetActive(false);
    Eye& eye = part.AddComponent<Eye>();
    engine::SceneObject& ball = scene.CreateObject("Eyeball", &part);
    // The ball starts with a turn of its own, so resetting it to no rotation would not pass for
    // keeping its orientation.
    ball.GetTransform().SetLocalEulerAngles({0, 20, 0});
    eye.eyeball = &ball;
    part.SetActive(true);
    driver.RunFrames(1);
    const engine::Quat start = ball.GetTransform().Rotation();
    // Turning the part would carry its child along; the next frame has to undo that for the ball's
    // world rotation. No lid is set, so the eyeball works without one.
    part.GetTransform().SetLocalEulerAngles({30, -45, 10});
    driver.RunFrames(1);
    EXPECT_EQ(ball.GetTransform().Rotation(), start);
}

}  // namespace
