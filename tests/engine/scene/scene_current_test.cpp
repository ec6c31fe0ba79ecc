/*
 * Checks which Scene is current as scenes come and go, and that services are looked up by type and
 * held as plain pointers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene.h"

using namespace engine;

TEST(SceneCurrent, NewestLiveSceneTakesOverWhateverOrderScenesGo) {
    auto first = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), first.get());
    auto second = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), second.get());
    auto third = std::make_unique<Scene>();
    second.reset();
    EXPECT_EQ(Scene::Current(), third.get()) << "the current scene stays when another goes";
    // Makes the oldest scene current, so its removal has to fall back to third, the newest one
    // alive.
    first->MakeCurrent();
    first.reset();
    EXPECT_EQ(Scene::Current(), third.get()) << "never left pointing at a destroyed scene";
    third.reset();
    EXPECT_EQ(Scene::Current(), nullptr);
}

TEST(SceneServices, AreTypedAndNonOwning) {
    struct Clock {
        int ticks = 0;
    };
    struct Other {};
    Scene scene;
    Clock clock;
    EXPECT_EQ(scene.GetService<Clock>(), nullptr);
    scene.SetService(&clock);
    EXPECT_EQ(scene.GetService<Clock>(), &clock);
    EXPECT_EQ(scene.GetService<Other>(), nullptr);
    // The type is spelled out because it cannot be deduced from nullptr.
    scene.SetService<Clock>(nullptr);
    EXPECT_EQ(scene.GetService<Clock>(), nullptr);
}
