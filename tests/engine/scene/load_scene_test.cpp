#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/recorder.h"

using namespace engine;
using engine::testing::Journal;
using engine::testing::Only;
using engine::testing::Recorder;

namespace {

// Builds "menu" (one object) and "level" (two objects, the second with a child);
// any other name is unknown.
struct Builder {
    // Borrowed from the test and passed on to each Recorder built here, so it has to outlive the
    // scene.
    Journal* journal;
    std::optional<Scene::BuiltRoots> operator()(std::string_view name) const {
        Scene::BuiltRoots roots;
        auto add = [&](const char* objectName) -> SceneObject& {
            // The objects are built outside the scene, so adding the Recorder wakes nothing yet.
            // The returned reference survives later push_backs because growing the list moves the
            // unique_ptr, not the object.
            roots.push_back(std::make_unique<SceneObject>(objectName));
            SceneObject& o = *roots.back();
            o.AddComponent<Recorder>(objectName, journal);
            return o;
        };
        if (name == "menu") {
            add("menu");
        } else if (name == "level") {
            add("board");
            SceneObject& ball = add("ball");
            ball.AddDetachedChild("trail").AddComponent<Recorder>("trail", journal);
        } else {
            Log::Error("Scene \"" + std::string(name) + "\" is not in the build.");
            return std::nullopt;
        }
        return roots;
    }
};

}  // namespace

TEST(LoadScene, ReplacesTheObjectsAndWakesTheNewOnesInFileOrder) {
    Journal j;
    Scene scene;
    scene.SetSceneBuilder(Builder{&j});
    ASSERT_TRUE(scene.LoadScene("menu"));
    Ref<SceneObject> menu(scene.FindObject("menu"));
    j.clear();
    ASSERT_TRUE(scene.LoadScene("level"));
    EXPECT_EQ(j,
              (Journal{"menu.OnDisabled", "menu.OnDestroyed", "board.OnCreated", "board.OnEnabled",
                       "ball.OnCreated", "ball.OnEnabled", "trail.OnCreated", "trail.OnEnabled"}));
    EXPECT_TRUE(menu.IsEmpty());
    EXPECT_EQ(scene.RootCount(), 2u);
    EXPECT_EQ(scene.LoadedSceneName(), "level");
}

TEST(LoadScene, LoadingClearsRoutinesAndTweensOfTheOldScene) {
    Journal j;
    Scene scene;
    scene.SetSceneBuilder(Builder{&j});
    scene.LoadScene("menu");
    SceneObject& keeper = *scene.FindObject("menu");
    int ticks = 0;
    keeper.GetComponent<Recorder>()->StartRoutine([&]() -> std::optional<float> {
        ++ticks;
        return 0.0f;
    });
    scene.Tweens().Float(keeper, 0, 1, 5, [](float) {});
    scene.LoadScene("level");
    EXPECT_EQ(scene.Routines().Count(), 0u);
    EXPECT_EQ(scene.Tweens().ActiveCount(), 0u);
    scene.Step(0.1f);
    // The one tick comes from StartRoutine, which runs the first step at once; the Step after the
    // load adds none.
    EXPECT_EQ(ticks, 1);
}

TEST(LoadScene, AnUnknownSceneKeepsTheOldObjectsAndLogsAnError) {
    Journal j;
    Scene scene;
    scene.SetSceneBuilder(Builder{&j});
    scene.LoadScene("menu");
    LogCapture log;
    EXPECT_FALSE(scene.LoadScene("nowhere"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Scene \"nowhere\" could not be loaded; the current scene stays."));
    EXPECT_NE(scene.FindObject("menu"), nullptr);
    EXPECT_EQ(scene.LoadedSceneName(), "menu");
}

TEST(LoadScene, WithoutABuilderLogsAnError) {
    Scene scene;
    scene.CreateObject("kept");
    LogCapture log;
    EXPECT_FALSE(scene.LoadScene("menu"));
    EXPECT_EQ(log.Count(LogLevel::Error, "no scene builder is set"), 1);
    EXPECT_EQ(scene.RootCount(), 1u);
}

TEST(LoadScene, AsyncLoadIsAppliedAtTheEndOfTheFrameThenCallsBack) {
    Journal j;
    Scene scene;
    scene.SetSceneBuilder(Builder{&j});
    scene.LoadScene("menu");
    scene.Step(0.016f);
    scene.SetRenderHook([&](Scene&) { j.push_back("render"); });
    Recorder& menu = *scene.FindObject("menu")->GetComponent<Recorder>();
    menu.onUpdate = [&](Recorder&) {
        if (!scene.HasPendingLoad() && scene.LoadedSceneName() == "menu")
            scene.LoadSceneAsync("level",
                                 [&](bool loaded) { j.push_back(loaded ? "loaded" : "failed"); });
    };
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j,
              (Journal{"menu.EveryFrame", "menu.AfterEveryFrame", "render", "menu.OnDisabled",
                       "menu.OnDestroyed", "board.OnCreated", "board.OnEnabled", "ball.OnCreated",
                       "ball.OnEnabled", "trail.OnCreated", "trail.OnEnabled", "loaded"}));
    EXPECT_FALSE(scene.HasPendingLoad());
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(Only(j, "board.BeforeFirstFrame").size(), 1u);
}

TEST(LoadScene, AsyncLoadOfAnUnknownSceneKeepsTheOldObjectsAndReportsTheFailure) {
    Journal j;
    Scene scene;
    scene.SetSceneBuilder(Builder{&j});
    scene.LoadScene("menu");
    std::vector<bool> reports;
    scene.LoadSceneAsync("nowhere", [&](bool loaded) { reports.push_back(loaded); });
    // An unknown name is not rejected when the load is requested; the failure appears during the
    // Step that tries to apply it.
    EXPECT_TRUE(scene.HasPendingLoad());
    LogCapture log;
    scene.Step(0.016f);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(scene.HasPendingLoad());
    EXPECT_NE(scene.FindObject("menu"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "nowhere"), 2);  // the builder's and the scene's
}
