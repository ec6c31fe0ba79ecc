// PartsInput: drag-to-angle tables on a 1080 x 1920 screen, the on-target ranges,
// correct angles from a direction, placement on the sphere, and drag bookkeeping.

#include "game/input/parts_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/math/math_util.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/input/input_manager.h"
#include "game/ui/select_ui_hit_check.h"

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using game::PartsInput;

namespace {

constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;
// Degrees per pixel on this screen, as the game derives them.
const Vec2 kVelocity{-120.0f / static_cast<float>(kScreenW),
                     -270.0f / static_cast<float>(kScreenH)};

// A coordinate near start + angle / velocity whose offset times `velocity` is exactly `angle`
// in float, so the boundary cases test the bound itself.
float ExactCoordinate(float start, float angle, float velocity) {
    const float guess = start + angle / velocity;
    float up = guess, down = guess;
    for (int i = 0; i < 256; ++i) {
        if ((up - start) * velocity == angle) return up;
        if ((down - start) * velocity == angle) return down;
        up = std::nextafter(up, 1e9f);
        down = std::nextafter(down, -1e9f);
    }
    return guess;
}

class PartsInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_.Touches().SetScreen({kScreenW, kScreenH});
        scene_.CreateObject("Input").AddComponent<game::InputManager>();
        // A hit check with no tray set up: no point lies on the tray.
        scene_.CreateObject("HitCheck").AddComponent<game::SelectUiHitCheck>();
        clone_ = &scene_.CreateObject("Clone");
        clone_->GetTransform().SetPosition({0, 0, -2});
        input_ = &clone_->AddComponent<PartsInput>();
        input_->Activate({0, 0, 0});
        input_->OnTouchBegan.Add([this] { ++began_; });
        input_->OnTouchMoved.Add([this] { ++moved_; });
        input_->OnTouchEnded.Add([this] { ++ended_; });
        driver_.RunFrames(1);  // its first frame subscribes it and sets the velocity
    }

    void Touch(TouchPhase phase, Vec2 at) {
        scene_.Touches().SetFrameTouches({engine::Touch{0, at, {}, phase}});
        driver_.RunFrames(1);
        scene_.Touches().ClearTouches();
    }

    // Drags so that the aim reads exactly `angles` (within the limits). It starts at the
    // origin, where floats are finest, even if that puts the finger off the screen.
    void DragTo(Vec2 angles) {
        Touch(TouchPhase::Began, {0, 0});
        Touch(TouchPhase::Moved, {ExactCoordinate(0, angles.x, kVelocity.x),
                                  ExactCoordinate(0, angles.y, kVelocity.y)});
    }

    Vec3 ClonePosition() const { return clone_->GetTransform().Position(); }

    static constexpr Vec2 kStart{540.0f, 1200.0f};
    engine::LogCapture log_;
    engine::Scene scene_;
    engine::FrameDriver driver_{scene_};
    engine::SceneObject* clone_ = nullptr;
    PartsInput* input_ = nullptr;
    int began_ = 0, moved_ = 0, ended_ = 0;
};

struct DragCase {
    const char* name;
    Vec2 drag;  // pixels, y up
    Vec2 angles;
};

TEST_F(PartsInputTest, DragsTurnIntoClampedAnglesOnAPhoneScreen) {
    const DragCase cases[] = {
        {"90 px right", {90, 0}, {-10, 0}},
        {"500 px left, clamped from 55.6", {-500, 0}, {45, 0}},
        {"192 px down", {0, -192}, {0, 27}},
        {"640 px down, clamped from 90", {0, -640}, {0, 55}},
        {"200 px up, clamped from -28.1", {0, 200}, {0, -15}},
        {"a full width right and height down", {1080, -1920}, {-45, 55}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Touch(TouchPhase::Began, kStart);
        Touch(TouchPhase::Moved, kStart + c.drag);
        EXPECT_NEAR(input_->GetRotationAngles().x, c.angles.x, 1e-3f);
        EXPECT_NEAR(input_->GetRotationAngles().y, c.angles.y, 1e-3f);
        EXPECT_EQ(input_->GetInputDiff(), c.drag);
        Touch(TouchPhase::Ended, kStart + c.drag);
        // The release keeps the last aim and forgets the drag.
        EXPECT_NEAR(input_->GetRotationAngles().x, c.angles.x, 1e-3f);
        EXPECT_EQ(input_->GetInputDiff(), Vec2(0, 0));
        EXPECT_FALSE(input_->IsTouchBegan());
    }
    EXPECT_EQ(began_, 6);
    EXPECT_EQ(moved_, 6);
    EXPECT_EQ(ended_, 6);
}

TEST_F(PartsInputTest, AimIsTheDisplacementFromTheDragStartNotASum) {
    Touch(TouchPhase::Began, kStart);
    Touch(TouchPhase::Moved, kStart + Vec2(90, 0));
    Touch(TouchPhase::Moved, kStart + Vec2(180, 0));
    Touch(TouchPhase::Moved, kStart + Vec2(45, -192));
    EXPECT_NEAR(input_->GetRotationAngles().x, -5.0f, 1e-3f);
    EXPECT_NEAR(input_->GetRotationAngles().y, 27.0f, 1e-3f);
    // A new drag measures from its own starting point.
    Touch(TouchPhase::Ended, kStart + Vec2(45, -192));
    Touch(TouchPhase::Began, {100, 100});
    Touch(TouchPhase::Moved, {190, 100});
    EXPECT_NEAR(input_->GetRotationAngles().x, -10.0f, 1e-3f);
    EXPECT_NEAR(input_->GetRotationAngles().y, 0.0f, 1e-3f);
}

TEST_F(PartsInputTest, MovingBackOntoTheStartChangesNothingButStillReportsTheMove) {
    Touch(TouchPhase::Began, kStart);
    Touch(TouchPhase::Moved, kStart + Vec2(90, -192));
    const Vec2 angles = input_->GetRotationAngles();
    const Vec3 position = ClonePosition();
    const Vec2 diff = input_->GetInputDiff();
    ASSERT_EQ(moved_, 1);
    Touch(TouchPhase::Moved, kStart);
    EXPECT_EQ(input_->GetRotationAngles(), angles);
    EXPECT_EQ(ClonePosition(), position);
    EXPECT_EQ(input_->GetInputDiff(), diff);  // the last point stays the one that aimed
    EXPECT_EQ(moved_, 2);
}

struct TargetCase {
    Vec2 aim;
    bool isOnTarget;
};

TEST_F(PartsInputTest, OnTargetWithinThreeByFiveDegreesBoundsIncluded) {
    // A direction whose correct angles read exactly (10, 20).
    const float a = 10.0f * engine::kDeg2Rad, b = 20.0f * engine::kDeg2Rad;
    Vec3 dir{std::sin(a), std::cos(a) * std::sin(b), -std::cos(a) * std::cos(b)};
    for (int i = 0; i < 512; ++i) {
        input_->CalcCorrectAngleWithDefaultDirection(dir);
        const Vec2 got = input_->CorrectAngles();
        if (got.x == 10.0f && got.y == 20.0f) break;
        if (got.x != 10.0f) dir.x = std::nextafter(dir.x, got.x < 10.0f ? 1.0f : -1.0f);
        if (got.y != 20.0f) dir.y = std::nextafter(dir.y, got.y < 20.0f ? 1.0f : -1.0f);
    }
    ASSERT_EQ(input_->CorrectAngles().x, 10.0f);
    ASSERT_EQ(input_->CorrectAngles().y, 20.0f);

    const TargetCase cases[] = {
        {{12.9f, 24.9f}, true},  {{13.1f, 20.0f}, false}, {{10.0f, 25.1f}, false},
        {{13.0f, 25.0f}, true},  {{7.0f, 15.0f}, true},   {{6.9f, 20.0f}, false},
        {{10.0f, 14.9f}, false}, {{10.0f, 20.0f}, true},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "aim (" << c.aim.x << ", " << c.aim.y << ")");
        DragTo(c.aim);
        // Exact where it matters: on the bounds themselves.
        ASSERT_NEAR(input_->GetRotationAngles().x, c.aim.x, 1e-5f);
        ASSERT_NEAR(input_->GetRotationAngles().y, c.aim.y, 1e-5f);
        if (c.aim.x == std::round(c.aim.x) && c.aim.y == std::round(c.aim.y)) {
            ASSERT_EQ(input_->GetRotationAngles().x, c.aim.x);
            ASSERT_EQ(input_->GetRotationAngles().y, c.aim.y);
        }
        EXPECT_EQ(input_->JudgeIsCorrectPosition(), c.isOnTarget);
        Touch(TouchPhase::Ended, kStart);
    }
}

struct DirectionCase {
    Vec3 dir;
    Vec2 angles;
};

TEST_F(PartsInputTest, CorrectAnglesFromTheDirectionToTheCorrectPlace) {
    const DirectionCase cases[] = {
        {{0, 0, -1}, {0, 0}},
        {{0, 1, 0}, {0, 90}},  // straight up: no depth, so the vertical angle is 90
        {{0.5f, 0, -0.866f}, {30, 0}},
        {{0, 0, -5}, {0, 0}},  // the length does not matter
        {{0, -1, -1}, {0, -45}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dir (" << c.dir.x << ", " << c.dir.y << ", " << c.dir.z << ")");
        input_->CalcCorrectAngleWithDefaultDirection(c.dir);
        EXPECT_NEAR(input_->CorrectAngles().x, c.angles.x, 0.01f);
        EXPECT_NEAR(input_->CorrectAngles().y, c.angles.y, 0.01f);
    }
}

struct PlacementCase {
    const char* name;
    Vec2 drag;  // pixels; clamped drags give the exact limit angles
    Vec3 position;
};

TEST_F(PartsInputTest, TheCloneMovesOnTheSphereAroundTheCentre) {
    const PlacementCase cases[] = {
        {"45 horizontally", {-1000, 0}, {1.414f, 0, -1.414f}},
        {"55 vertically", {0, -1000}, {0, 1.638f, -1.147f}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        input_->ResetRotate();  // rotation (0, 0): straight in front of the face
        EXPECT_LT(Vec3::Distance(ClonePosition(), {0, 0, -2}), 1e-4f);
        Touch(TouchPhase::Began, kStart);
        Touch(TouchPhase::Moved, kStart + c.drag);
        EXPECT_LT(Vec3::Distance(ClonePosition(), c.position), 2e-3f)
            << ClonePosition().x << ", " << ClonePosition().y << ", " << ClonePosition().z;
        EXPECT_NEAR(ClonePosition().Magnitude(), 2.0f, 1e-4f);  // the radius is kept
        Touch(TouchPhase::Ended, kStart + c.drag);
    }
}

TEST_F(PartsInputTest, AimingAtTheCorrectAnglesPointsAtTheCorrectPlace) {
    // Off both axes too: an eyebrow up and to the side must land where it belongs.
    const Vec3 places[] = {
        {0.35f, 0.78f, -0.8f}, {-0.3f, 0.05f, -0.9f}, {0.0f, -0.1f, -0.95f}, {0.4f, -0.2f, -0.85f}};
    for (Vec3 place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y << ", " << place.z);
        input_->ResetRotate();
        input_->CalcCorrectAngleWithDefaultDirection(place);
        DragTo(input_->CorrectAngles());
        EXPECT_LT(Vec3::Distance(ClonePosition().Normalized(), place.Normalized()), 2e-3f);
        Touch(TouchPhase::Ended, {0, 0});
    }
}

TEST_F(PartsInputTest, TheSphereIsCentredOnTheFaceNotTheOrigin) {
    clone_->GetTransform().SetPosition({1, 2, 1});
    input_->Activate({1, 2, 3});
    input_->ResetRotate();
    EXPECT_LT(Vec3::Distance(ClonePosition(), {1, 2, 1}), 1e-4f);
    Touch(TouchPhase::Began, kStart);
    Touch(TouchPhase::Moved, kStart + Vec2(-1000, 0));
    EXPECT_LT(Vec3::Distance(ClonePosition(), {2.414f, 2, 1.586f}), 2e-3f);
}

TEST_F(PartsInputTest, EndAfterInactivateDuringADragStillEndsTheDrag) {
    Touch(TouchPhase::Began, kStart);
    Touch(TouchPhase::Moved, kStart + Vec2(90, 0));
    input_->Inactivate();
    Touch(TouchPhase::Moved, kStart + Vec2(180, 0));  // ignored: the aim may not change
    EXPECT_NEAR(input_->GetRotationAngles().x, -10.0f, 1e-3f);
    EXPECT_EQ(moved_, 1);
    Touch(TouchPhase::Ended, kStart + Vec2(180, 0));
    EXPECT_FALSE(input_->IsTouchBegan());
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(input_->GetInputDiff(), Vec2(0, 0));
    // Inactive, a new touch starts no drag at all.
    Touch(TouchPhase::Began, kStart);
    Touch(TouchPhase::Moved, kStart + Vec2(0, -192));
    Touch(TouchPhase::Ended, kStart + Vec2(0, -192));
    EXPECT_EQ(began_, 1);
    EXPECT_EQ(moved_, 1);
    EXPECT_EQ(ended_, 1);
    EXPECT_NEAR(input_->GetRotationAngles().x, -10.0f, 1e-3f);
}

TEST_F(PartsInputTest, VelocityIsFixedAtTheFirstFrame) {
    scene_.Touches().SetScreen({540, 960});
    Touch(TouchPhase::Began, kStart);
    Touch(TouchPhase::Moved, kStart + Vec2(90, 0));
    EXPECT_NEAR(input_->GetRotationAngles().x, -10.0f, 1e-3f);
}

TEST_F(PartsInputTest, DestroyedInputReceivesNoTouches) {
    Touch(TouchPhase::Began, kStart);
    scene_.Destroy(*clone_);
    Touch(TouchPhase::Moved, kStart + Vec2(90, 0));
    Touch(TouchPhase::Ended, kStart + Vec2(90, 0));
    EXPECT_EQ(moved_, 0);
    EXPECT_EQ(ended_, 0);
}

}  // namespace
