// The flight seen from outside: how long it takes, which way the model is pulled back
// while aiming and which way the shot then bends, and the one turn it makes on the way.
// The figures are the game's own (0.35 s of flight, a pull of 1.5 units), written out
// here rather than read from the code under test.

#include <cmath>
#include <vector>

#include "tests/game/face/level_play_fixture.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using game::PartsStatus;

namespace {

constexpr float kFlightSeconds = 0.35f;
constexpr float kPullDistance = 1.5f;
constexpr float kTinyFrame = 1e-4f;  // a release frame that moves nothing to speak of

class FlightTest : public game_test::LevelFixture {
  protected:
    static constexpr Vec2 kFrom{540, 1300};  // a touch off the tray

    // Brings up the next part and drags its aim by `drag` pixels; the touch stays down.
    game::FaceParts* AimNext(Vec2 drag) {
        if (!WaitForActivePart()) return nullptr;
        Touch(engine::TouchPhase::Began, kFrom);
        if (drag != Vec2(0, 0)) Touch(engine::TouchPhase::Moved, kFrom + drag);
        return ActivePart();
    }
    // Lets go in a frame of `seconds`.
    void ReleaseIn(Vec2 drag, float seconds) {
        scene_.Touches().SetFrameTouches(
            {engine::Touch{0, kFrom + drag, {}, engine::TouchPhase::Ended}});
        scene_.Step(seconds);
        scene_.Touches().ClearTouches();
    }
    static Vec3 ModelOffset(game::FaceParts& part) {
        return part.mesh->GetTransform().Position() - part.GetTransform().Position();
    }
};

// The turn of `delta` about `axis` (unit), in degrees, signed by the right hand.
float TurnAbout(Quat delta, Vec3 axis) {
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    const float along = delta.x * axis.x + delta.y * axis.y + delta.z * axis.z;
    return 2.0f * std::atan2(along, delta.w) * 57.29578f;
}

TEST_F(FlightTest, AShotFliesForThreeHundredFiftyMillisecondsAtAnEvenPace) {
    BuildLevel(0);
    // The bend runs along the sling direction; across it the shot moves in step with
    // the time.
    game::FaceParts* part = AimNext({0, 0});
    ASSERT_NE(part, nullptr);
    const Vec3 from = part->GetTransform().Position();
    const Vec3 to = part->Clone()->GetTransform().Position();
    const Vec3 sling = part->SlingDir().Normalized();
    const Vec3 way = (to - from) - sling * Vec3::Dot(to - from, sling);
    ASSERT_GT(way.Magnitude(), 1.0f);
    ReleaseIn({0, 0}, kTinyFrame);
    struct Moment {
        float seconds;  // since the release
        float shareOfTheWay;
        bool flying;
    };
    const Moment moments[] = {
        {0.0875f, 0.25f, true},  {0.175f, 0.5f, true},    {0.2625f, 0.75f, true},
        {0.345f, 0.9857f, true}, {0.349f, 0.9971f, true}, {0.351f, 1.0f, false},
    };
    float elapsed = kTinyFrame;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.seconds);
        scene_.Step(m.seconds - elapsed);
        elapsed = m.seconds;
        const Vec3 at = part->GetTransform().Position();
        EXPECT_NEAR(Vec3::Dot(at - from, way) / way.SqrMagnitude(), m.shareOfTheWay, 1e-3f);
        EXPECT_EQ(part->status, m.flying ? PartsStatus::Shoot : PartsStatus::Fixed);
    }
    EXPECT_LT(Vec3::Distance(part->GetTransform().Position(), to), 1e-4f);
}

TEST_F(FlightTest, TheFlightEndsOnTheFrameThatReachesItsTimeWhateverTheFrameRate) {
    BuildLevel(0);
    // Frames up to the clock's longest (a third of a second).
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.1f, 0.2f, 1.0f / 3.0f}) {
        SCOPED_TRACE(frame);
        game::FaceParts* part = AimNext({0, 0});
        ASSERT_NE(part, nullptr);
        ReleaseIn({0, 0}, kTinyFrame);
        float elapsed = kTinyFrame;
        while (part->status == PartsStatus::Shoot && elapsed < 2.0f) {
            scene_.Step(frame);
            elapsed += frame;
        }
        ASSERT_EQ(part->status, PartsStatus::Fixed);
        EXPECT_GE(elapsed, kFlightSeconds - 1e-5f);
        EXPECT_LT(elapsed - frame, kFlightSeconds);
        if (gm_->state == game::GameManager::GameState::End) break;
    }
}

TEST_F(FlightTest, TheModelIsPulledBackAgainstTheWayTheShotThenBends) {
    struct Pull {
        const char* what;
        Vec2 drag;  // screen pixels, y up
        Vec3 shot;  // the way the flight bends off the straight line
    };
    const Pull pulls[] = {
        {"pulled down, the shot goes up", {0, -300}, {0, 1, 0}},
        {"pulled up, the shot goes down", {0, 300}, {0, -1, 0}},
        {"pulled left, the shot goes right", {-300, 0}, {1, 0, 0}},
        {"pulled right, the shot goes left", {300, 0}, {-1, 0, 0}},
    };
    BuildLevel(0);
    for (const Pull& p : pulls) {
        SCOPED_TRACE(p.what);
        game::FaceParts* part = AimNext(p.drag);
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->mesh.Get(), nullptr);
        const Vec3 pull = ModelOffset(*part);
        const Vec3 from = part->GetTransform().Position();
        const Vec3 to = part->Clone()->GetTransform().Position();
        EXPECT_NEAR(pull.Magnitude(), kPullDistance, 1e-4f);
        EXPECT_LT(pull.z, 0.0f) << "the model hangs back, away from the face";
        EXPECT_LT(Vec3::Dot(pull, p.shot), -0.3f * kPullDistance);

        ReleaseIn(p.drag, kTinyFrame);
        EXPECT_EQ(ModelOffset(*part), Vec3(0, 0, 0)) << "in flight the model is back in place";
        scene_.Step(kFlightSeconds / 2 - kTinyFrame);
        const Vec3 bend = part->GetTransform().Position() - (from + to) * 0.5f;
        EXPECT_GT(Vec3::Dot(bend, p.shot), 0.1f) << "bend " << bend.x << ", " << bend.y;
        Seconds(kFlightSeconds);
        ASSERT_EQ(part->status, PartsStatus::Fixed);
    }
}

TEST_F(FlightTest, TheModelTurnsOnceOnTheWayAboutTheSlingAndPullAxis) {
    const Vec2 drags[] = {{0, -300}, {0, 300}, {-300, 0}, {250, -150}};
    BuildLevel(0);
    for (Vec2 drag : drags) {
        SCOPED_TRACE(testing::Message() << drag.x << ", " << drag.y);
        game::FaceParts* part = AimNext(drag);
        ASSERT_NE(part, nullptr);
        const Vec3 axis = Vec3::Cross(part->SlingDir(), ModelOffset(*part)).Normalized();
        ReleaseIn(drag, kTinyFrame);
        engine::Transform& model = part->mesh->GetTransform();
        Quat last = model.Rotation();
        float turned = 0.0f;
        std::vector<float> steps;
        while (part->status == PartsStatus::Shoot) {
            scene_.Step(1.0f / 60.0f);
            if (part->status != PartsStatus::Shoot) break;  // the landing sets it straight
            const Quat now = model.Rotation();
            steps.push_back(TurnAbout(now * Quat::Inverse(last), axis));
            turned += steps.back();
            last = now;
        }
        for (float s : steps) EXPECT_GE(s, 0.0f) << "always the same way round";
        EXPECT_GT(turned, 350.0f);
        EXPECT_LT(turned, 360.5f);
        // Having come full circle, the landing leaves the model as it started.
        EXPECT_LT(TurnAbout(model.Rotation() * Quat::Inverse(last), axis), 10.0f);
    }
}

}  // namespace
