/*
 * Walks a headless GameManager through Start, Play and End and checks what each step saves, logs
 * and tells its subscribers. Tests first write the saved level they need, then call Load, which
 * builds the scene and makes the manager pick its parameters; Play runs frames past the automatic
 * start, and EndGame settles the result. Time moves only when the frame driver runs, so delays are
 * checked by stopping just before and just after them. Saved preferences link one scene load to
 * the next: a win writes the level that the reloaded manager reads. The last test holds back a
 * character pack to show that a reload waits for it.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/io/asset_packs.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/core/user_data.h"
#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;
using engine::SceneObject;
using game::GameManager;
using State = game::GameManager::GameState;

namespace {

// Leaves out one optional part at a time, to show that the manager copes without it. The defaults
// give the complete scene.
struct SceneShape {
    bool hasEndUi = true;
    bool hasInput = true;
};

// The members are destroyed in reverse order: the frame driver goes before the scene it refers to,
// and the log and preferences outlast both.
class GameManagerTest : public ::testing::Test {
  protected:
    // The builder captures the shape by value because the scene keeps it after Load returns and
    // runs it again when a test reloads the level.
    void Load(SceneShape shape = {}) {
        scene.SetSceneBuilder(game_test::BuilderFor("GameScene", [shape](SceneObject& root) {
            if (shape.hasInput) root.AddComponent<game::InputManager>();
            GameManager& manager = root.AddComponent<GameManager>();
            if (shape.hasEndUi) {
                SceneObject& screen = root.AddDetachedChild("EndScreen");
                screen.SetActive(false);
                manager.endUi = &screen.AddComponent<game::EndUi>();
            }
        }));
        ASSERT_TRUE(scene.LoadScene("GameScene"));
    }
    GameManager& Manager() { return *GameManager::Instance(); }
    game::InputManager& Input() { return *game::InputManager::Instance(); }
    game::EndUi* EndScreen() { return Manager().endUi.Get(); }
    // Runs twice the 0.1 second start delay. A failed assertion here ends only this helper, not
    // the test that called it.
    void Play() {
        frames.RunSeconds(0.2f);
        ASSERT_EQ(Manager().state, State::Play);
    }

    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    engine::FrameDriver frames{scene};
};

}  // namespace

// With no saved level the manager plays level 0. Loading only reads the preference: the LEVEL key
// must still be absent afterwards.
TEST_F(GameManagerTest, FreshInstallPlaysRowZeroAndLogsIt) {
    Load();
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Level: 0 -> GameParams: Level: 0, character: (Common, 0), extraParts: "
                        "(0, 0, 0, 0, 0, 0) "));
    EXPECT_EQ(Manager().state, State::Start);
    EXPECT_FALSE(Input().IsEnable());  // no touches until play begins
    EXPECT_FALSE(prefs.Store().HasKey("LEVEL"));
}

// The first number in each line is the saved level, the second the table row it maps to. Rows
// repeat every four levels: 6 gives 6 - 4 = 2, 7 gives 3, and -1 counts back from the end to row
// 3. The level itself stays as saved, even when negative.
TEST_F(GameManagerTest, SavedLevelPicksItsRow) {
    struct Case {
        int saved;
        const char* line;
    };
    const Case cases[] = {
        {6,
         "Level: 6 -> GameParams: Level: 2, character: (Common, 0), extraParts: (1, 2, 0, 0, 0, "
         "0) "},
        {7,
         "Level: 7 -> GameParams: Level: 3, character: (Common, 1), extraParts: (1, 1, 1, 1, 0, "
         "0) "},
        {-1,
         "Level: -1 -> GameParams: Level: 3, character: (Common, 1), extraParts: (1, 1, 1, 1, "
         "0, 0) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        game::UserData::SetLevel(c.saved);
        // Drops the lines of the previous case, so a match can only come from the load that
        // follows.
        log.Clear();
        Load();
        EXPECT_TRUE(log.Has(LogLevel::Info, c.line));
        EXPECT_EQ(Manager().level, c.saved);
    }
}

// The two runs stop at 0.08 and 0.13 seconds, on either side of the 0.1 second delay.
TEST_F(GameManagerTest, PlayBeginsATenthOfASecondAfterTheFirstFrame) {
    Load();
    int started = 0;
    Manager().SubscribeOnGameStarted([&] { ++started; });
    frames.RunSeconds(0.08f);
    EXPECT_EQ(Manager().state, State::Start);
    frames.RunSeconds(0.05f);
    EXPECT_EQ(Manager().state, State::Play);
    EXPECT_TRUE(Input().IsEnable());
    EXPECT_EQ(started, 1);

    Manager().StartGame();  // the start button after the automatic start
    frames.RunSeconds(0.2f);
    EXPECT_EQ(started, 1);
}

// StartGame takes effect within the call. The delayed start is still to come and must find play
// already begun, or subscribers would be told twice.
TEST_F(GameManagerTest, StartButtonBeforeTheDelayStartsOnce) {
    Load();
    int started = 0;
    Manager().SubscribeOnGameStarted([&] { ++started; });
    Manager().StartGame();
    EXPECT_EQ(Manager().state, State::Play);
    frames.RunSeconds(0.3f);
    EXPECT_EQ(started, 1);
}

// A result counts only during Play. In Start the call changes no state, tells no subscriber and
// saves no level, even for a win.
TEST_F(GameManagerTest, EndGameBeforePlayIsIgnored) {
    Load();
    bool ended = false;
    Manager().SubscribeOnGameEnded([&](bool) { ended = true; });
    Manager().EndGame(true);
    EXPECT_EQ(Manager().state, State::Start);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(prefs.Store().HasKey("LEVEL"));
}

// The handler records what it can see while it runs: the state is already End (2) and the saved
// level already 4. A handler may therefore read the next level or reload at once. The two later
// calls, one of them with the opposite result, must add no entry and leave the level at 4.
TEST_F(GameManagerTest, WinningSavesTheNextLevelBeforeHandlersRunAndOnlyOnce) {
    game::UserData::SetLevel(3);
    Load();
    Play();
    std::vector<std::string> seen;
    Manager().SubscribeOnGameEnded([&](bool success) {
        seen.push_back(std::string(success ? "won" : "lost") +
                       " state=" + std::to_string(static_cast<int>(Manager().state)) +
                       " saved=" + std::to_string(game::UserData::Level()));
    });
    Manager().EndGame(true);
    Manager().EndGame(true);
    Manager().EndGame(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"won state=2 saved=4"}));
    EXPECT_FALSE(Input().IsEnable());
    EXPECT_EQ(game::UserData::Level(), 4);

    Manager().StartGame();  // End is final
    EXPECT_EQ(Manager().state, State::End);
}

// Adding one to the largest int would overflow, which is undefined for signed numbers, so the
// level has to stay where it is.
TEST_F(GameManagerTest, WinningAtTheLargestLevelKeepsItInsteadOfWrapping) {
    const int largest = std::numeric_limits<int>::max();
    game::UserData::SetLevel(largest);
    Load();
    Play();
    Manager().EndGame(true);
    EXPECT_EQ(game::UserData::Level(), largest);
}

// Checks at 0.45 and 0.55 seconds enclose the half-second delay. HasResult must stay false until
// then, so the result arrives together with the screen.
TEST_F(GameManagerTest, EndScreenShowsTheResultHalfASecondLater) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        Load();
        Play();
        Manager().EndGame(success);
        frames.RunSeconds(0.45f);
        EXPECT_FALSE(EndScreen()->Owner().ActiveSelf());
        EXPECT_FALSE(EndScreen()->HasResult());
        frames.RunSeconds(0.1f);
        EXPECT_TRUE(EndScreen()->Owner().ActiveSelf());
        EXPECT_TRUE(EndScreen()->HasResult());
        EXPECT_EQ(EndScreen()->IsSuccess(), success);
    }
}

// The win still moves the saved level from 0 to 1, and the moment when the screen would appear
// passes without an error.
TEST_F(GameManagerTest, WithoutAnEndScreenPlayStillEnds) {
    Load({.hasEndUi = false});
    Play();
    Manager().EndGame(true);
    frames.RunSeconds(1.0f);
    EXPECT_EQ(Manager().state, State::End);
    EXPECT_EQ(game::UserData::Level(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// The missing input manager is reported as an error during the load, but it blocks neither the
// start nor the end of play.
TEST_F(GameManagerTest, WithoutAnInputManagerTheGameGoesOnAndSaysWhy) {
    Load({.hasInput = false});
    EXPECT_TRUE(log.Has(LogLevel::Error, "InputManager is nothing."));
    Play();
    Manager().EndGame(false);
    EXPECT_EQ(Manager().state, State::End);
}

TEST_F(GameManagerTest, NextLevelReloadsTheSceneAtTheSavedLevel) {
    game::UserData::SetLevel(3);
    Load();
    Play();
    Manager().EndGame(true);
    frames.RunSeconds(0.6f);
    // A Ref empties when its object is destroyed, which tells the reloaded manager apart from the
    // old one.
    engine::Ref<GameManager> old(&Manager());
    log.Clear();
    // This only asks for the load; the frame after it replaces the scene.
    Manager().GoToNextLevel();
    frames.RunFrames(1);
    EXPECT_TRUE(old.IsEmpty());
    EXPECT_EQ(Manager().state, State::Start);
    EXPECT_EQ(Manager().level, 4);
    EXPECT_EQ(Manager().gameParams.level, 0);  // the table starts again
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Level: 4 -> GameParams: Level: 0, character: (Common, 0), extraParts: "
                        "(0, 0, 0, 0, 0, 0) "));
}

// A loss leaves the saved level alone, so the reload reads 2 again and gets the same row with
// extra parts 1 and 2.
TEST_F(GameManagerTest, RetryAfterLosingPlaysTheSameRow) {
    game::UserData::SetLevel(2);
    Load();
    Play();
    Manager().EndGame(false);
    EXPECT_EQ(game::UserData::Level(), 2);
    Manager().GoToSameLevelAgain();
    frames.RunFrames(1);
    EXPECT_EQ(Manager().level, 2);
    EXPECT_EQ(Manager().gameParams.extraParts, (std::vector<int>{1, 2, 0, 0, 0, 0}));
    frames.RunSeconds(0.2f);
    EXPECT_EQ(Manager().state, State::Play);
}

// Two handlers must stay silent: one tied to a component destroyed before play, one unsubscribed
// by its id. They add 1 and 10, so a wrong total shows which of them ran.
TEST_F(GameManagerTest, HandlersOfADestroyedComponentAreSkipped) {
    Load();
    SceneObject& listenerObject = scene.CreateObject("listener");
    game::EndUi& listener = listenerObject.AddComponent<game::EndUi>();
    int calls = 0;
    Manager().SubscribeOnGameStarted(listener, [&] { ++calls; });
    engine::ListenerId removed = Manager().SubscribeOnGameStarted([&] { calls += 10; });
    Manager().UnsubscribeOnGameStarted(removed);
    scene.Destroy(listenerObject);
    Play();
    EXPECT_EQ(calls, 0);
}

TEST_F(GameManagerTest, ASceneWithoutAGameManagerSaysSo) {
    scene.CreateObject("Managers").AddComponent<game::InputManager>();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "GameManager is nothing."));
}

namespace {

// Holds every request until the test answers it.
struct HeldPacks final : engine::AssetPacks {
    // Storing the callback instead of calling it leaves the load undecided, so the test can look
    // at the scene in between and then choose the answer.
    void Require(const std::string& name, Done done) override {
        names.push_back(name);
        waiting.push_back(std::move(done));
    }
    std::vector<std::string> names;
    std::vector<Done> waiting;
};

}  // namespace

TEST_F(GameManagerTest, TheNextLevelLoadsOnceItsCharacterIsAtHand) {
    struct Case {
        const char* what;
        bool isWin;
        int level;              // saved before the level is played
        const char* character;  // whose pack the next scene asks for
        bool isReady;           // the pack's answer
        int levelAfter;         // the level playing at the end; -1: the old scene stays
    };
    const Case cases[] = {
        {"a win on level 0 asks for level 1's character", true, 0, "abby_toon", true, 1},
        {"a retry asks for the same level's character", false, 0, "abby", true, 0},
        {"a pack that cannot be had leaves the end screen up", true, 0, "abby_toon", false, -1},
        {"the table wraps: level 4 is the first character again", true, 3, "abby", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldPacks packs;
        // The scene holds only a pointer to this local object, so the service is cleared at the
        // end of each pass, before the object goes away.
        scene.SetService<engine::AssetPacks>(&packs);
        game::UserData::SetLevel(c.level);
        Load();
        Play();
        Manager().EndGame(c.isWin);
        frames.RunSeconds(0.6f);
        engine::Ref<GameManager> old(&Manager());
        if (c.isWin)
            Manager().GoToNextLevel();
        else
            Manager().GoToSameLevelAgain();
        // One frame is enough for a reload that waits for nothing, so an old manager still alive
        // after three shows that the pack is holding it back.
        frames.RunFrames(3);
        // Exactly one request, and for the level about to be played: a win on level 0 has already
        // saved 1, while a loss asks for level 0 again.
        ASSERT_EQ(packs.names, std::vector<std::string>{c.character});
        EXPECT_FALSE(old.IsEmpty()) << "nothing loads before the pack is at hand";
        packs.waiting[0](c.isReady);
        frames.RunFrames(1);
        // A refused pack must leave the old manager in End, with no half-made change of scene.
        if (c.levelAfter < 0) {
            EXPECT_FALSE(old.IsEmpty());
            EXPECT_EQ(Manager().state, State::End);
        } else {
            EXPECT_TRUE(old.IsEmpty());
            EXPECT_EQ(Manager().level, c.levelAfter);
        }
        scene.SetService<engine::AssetPacks>(nullptr);
    }
}
