/*
 * Checks how the head and the light turn to their closing poses. The first tests drive EndTurn by
 * hand: StartRotate takes the starting angles from a transform and sets the goal, then repeated
 * Rotate calls ease toward it until IsRotating turns false. The fixture then builds a small game
 * scene, in which ending the game through GameManager must set off both turns.
 */
#include <gtest/gtest.h>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/effects/end_turn.h"
#include "game/effects/light_controller.h"
#include "game/face/face_base.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

TEST(EndTurn, NormalizesDegreesIntoHalfOpenRange) {
    struct Case {
        float in, out;
    };
    // The range runs from just above -180 up to and including 180, so -180 and 540 both give 180,
    // while 350 becomes -10.
    const Case cases[] = {{180, 180},  {-180, 180}, {350, -10}, {540, 180},
                          {-190, 170}, {0, 0},      {720, 0},   {-540, 180}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EndTurn::CalculateNormalizedDegree(c.in), c.out) << c.in;
}

TEST(EndTurn, ClosesAFixedShareEachFrameAndSnapsWithinOneDegree) {
    engine::SceneObject o("head");
    EndTurn turn;
    turn.StartRotate(o.GetTransform(), {-15, -10});
    const float dt = 1.0f / 60.0f;
    turn.Rotate(o.GetTransform(), dt);
    // One twelfth of the way at 60 frames per second.
    EXPECT_NEAR(turn.RotAngles().x, -15.0f / 12.0f, 1e-4f);
    EXPECT_NEAR(turn.RotAngles().y, -10.0f / 12.0f, 1e-4f);
    int frames = 1;
    // The gap of about 18 degrees shrinks by a twelfth a frame, so the turn takes some 34 frames;
    // the cap keeps a turn that never ends from hanging the test.
    while (turn.IsRotating() && frames < 1000) {
        Vec2 before = turn.RotAngles();
        turn.Rotate(o.GetTransform(), dt);
        ++frames;
        if (turn.IsRotating()) {
            EXPECT_GT(Vec2::Distance(turn.RotAngles(), {-15, -10}), 1.0f);
        }
        (void)before;
    }
    EXPECT_FALSE(turn.IsRotating());
    EXPECT_EQ(turn.RotAngles(), Vec2(-15, -10));
    // A long frame reaches the goal at once.
    EndTurn quick;
    quick.StartRotate(o.GetTransform(), {30, 0});
    // A twelfth per 1/60 s is a rate of 5 per second, so 0.2 s covers 5 * 0.2 = 1, the whole way.
    quick.Rotate(o.GetTransform(), 0.2f);
    EXPECT_FALSE(quick.IsRotating());
}

TEST(EndTurn, StartsFromTheNormalizedCurrentAngle) {
    engine::SceneObject o("head");
    o.GetTransform().SetLocalEulerAngles({350, 0, 0});
    EndTurn turn;
    // 350 reads as -10, so the turn to 10 covers 20 degrees through zero, not 340 the other way.
    turn.StartRotate(o.GetTransform(), {10, 0});
    EXPECT_NEAR(turn.RotAngles().x, -10.0f, 1e-3f);
}

namespace {

class EndPoseFixture : public ::testing::Test {
  protected:
    void SetUp() override { engine::PreferenceStore::SetActive(&prefs); }
    void Build() {
        scene.CreateObject("Input").AddComponent<InputManager>();
        gm = &scene.CreateObject("Game").AddComponent<GameManager>();
        head = &scene.CreateObject("Head");
        // The roll of 7 must survive both poses, which shows that the turn keeps z.
        head->GetTransform().SetLocalEulerAngles({0, 0, 7});
        head->AddComponent<FaceBase>();
        light = &scene.CreateObject("Light");
        light->GetTransform().SetLocalEulerAngles({50, -30, 0});
        light->AddComponent<LightController>();
    }
    void TearDown() override { engine::PreferenceStore::SetActive(nullptr); }

    engine::MemoryPreferenceStore prefs;
    engine::LogCapture log;
    engine::Scene scene;
    GameManager* gm = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SceneObject* light = nullptr;
};

void ExpectAngles(const engine::SceneObject& o, Vec3 expected) {
    Vec3 e = o.GetTransform().LocalEulerAngles();
    // Both sides are wrapped, so an angle read back as 345 matches an expected -15.
    auto wrap = [](float a) { return EndTurn::CalculateNormalizedDegree(a); };
    EXPECT_NEAR(wrap(e.x), wrap(expected.x), 0.01f) << o.Name();
    EXPECT_NEAR(wrap(e.y), wrap(expected.y), 0.01f) << o.Name();
    EXPECT_NEAR(wrap(e.z), wrap(expected.z), 0.01f) << o.Name();
}

}  // namespace

TEST_F(EndPoseFixture, SuccessAndFailurePoses) {
    struct Case {
        bool success;
        Vec3 head, light;
    };
    const Case cases[] = {{true, {-15, -10, 7}, {25, -10, 0}}, {false, {10, 0, 7}, {65, 0, 0}}};
    for (const Case& c : cases) {
        Build();
        engine::FrameDriver driver(scene);
        driver.RunSeconds(0.2f);
        ASSERT_EQ(gm->state, GameManager::GameState::Play);
        // Nothing moves the head or the light before the end.
        ExpectAngles(*head, {0, 0, 7});
        ExpectAngles(*light, {50, -30, 0});
        gm->EndGame(c.success);
        driver.RunSeconds(3.0f);
        ExpectAngles(*head, c.head);
        ExpectAngles(*light, c.light);
        EXPECT_FALSE(head->GetComponent<FaceBase>()->IsRotating());
        // Empties the scene so that the next Build does not add a second set of managers; gm, head
        // and light are stale until then.
        scene.DestroyAll();
    }
}
