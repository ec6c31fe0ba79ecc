/*
 * Builds a small game scene with its managers and its start, in-game and end screens, then steps
 * it frame by frame to check which screen is shown when. A test usually lets play begin by itself,
 * sets the stars, ends the game and follows the end screen as it appears and its stars grow. The
 * scene builder runs again at each load, so the helpers look the objects up afresh through the
 * current game manager. Timing is read from the scene clock, which moves only when the frame
 * driver runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_ui.h"
#include "game/flow/start_ui.h"
#include "game/input/input_manager.h"
#include "game/judge/score_manager.h"
#include "tests/game/game_test_support.h"

using engine::SceneObject;
using engine::Vec3;
using game::GameManager;
using State = game::GameManager::GameState;

namespace {

// Changes are seen only from one frame to the next, so times are compared with a tolerance in
// frames: 1.5 frames is 0.025 s.
constexpr float kFrame = 1.0f / 60.0f;
// The scale differs from one, so a star that grew to plain size 1 instead of its own size would be
// noticed.
const Vec3 kStarScale{1.5f, 1.5f, 1.0f};

// The game scene's managers and its three screens, with the star under a row layout.
class GameScreensTest : public ::testing::Test {
  protected:
    // The builder has to be set before the load, which calls it by scene name. Every LoadScene of
    // this scene in a test builds a new set of managers and screens.
    GameScreensTest() {
        scene.SetSceneBuilder(game_test::BuilderFor("GameScene", [](SceneObject& root) {
            root.AddComponent<game::InputManager>();
            root.AddComponent<game::ScoreManager>();
            GameManager& manager = root.AddComponent<GameManager>();

            SceneObject& start = root.AddDetachedChild("StartScreen");
            game::StartUi& startUi = start.AddComponent<game::StartUi>();
            startUi.startButton =
                &start.AddDetachedChild("StartButton").AddComponent<engine::Button>();

            root.AddDetachedChild("GameScreen").AddComponent<game::GameUi>();

            SceneObject& end = root.AddDetachedChild("EndScreen");
            // The end screen starts hidden, and the game manager shows it through the reference
            // set below.
            end.SetActive(false);
            game::EndUi& endUi = end.AddComponent<game::EndUi>();
            endUi.successText = &end.AddDetachedChild("SuccessText").AddComponent<engine::Text>();
            endUi.failText = &end.AddDetachedChild("FailText").AddComponent<engine::Text>();
            endUi.nextButton = &end.AddDetachedChild("NextButton").AddComponent<engine::Button>();
            endUi.retryButton = &end.AddDetachedChild("RetryButton").AddComponent<engine::Button>();
            SceneObject& row = end.AddDetachedChild("Stars");
            row.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({600, 200});
            row.AddComponent<engine::RowLayout>();
            SceneObject& star = row.AddDetachedChild("Star");
            // The star is a template that starts hidden in the row. It serves as the first star,
            // and copies are added beside it only when more than one is earned.
            star.SetActive(false);
            star.GetTransform().SetLocalScale(kStarScale);
            star.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({100, 100});
            endUi.star = &star.AddComponent<engine::Image>();
            manager.endUi = &endUi;
        }));
        EXPECT_TRUE(scene.LoadScene("GameScene"));
    }

    // The manager is looked up at each call, because a reload destroys the old one and a kept
    // reference would point to a dead object.
    GameManager& Manager() { return *GameManager::Instance(); }
    game::EndUi& EndScreen() { return *Manager().endUi.Get(); }
    // The name has to exist under the first root, since the result is dereferenced unchecked.
    SceneObject& Screen(const char* name) { return *scene.Root(0).FindChild(name); }
    bool IsShown(const char* name) { return Screen(name).ActiveSelf(); }
    // A null component counts as not shown, so a cleared reference can be passed in.
    bool IsShown(engine::Component* c) { return c && c->Owner().ActiveSelf(); }
    // The list holds the row's children in order, shown or not, so the template is in it even when
    // no star was earned.
    std::vector<SceneObject*> Stars() {
        std::vector<SceneObject*> out;
        SceneObject& row = *EndScreen().Owner().FindChild("Stars");
        for (size_t i = 0; i < row.ChildCount(); ++i) out.push_back(&row.Child(i));
        return out;
    }
    float Now() const { return scene.Clock().time; }
    // Plays to the end of a level with `stars` earned; returns the time of EndGame.
    float PlayAndEnd(bool success, int stars) {
        // These 0.2 s let the automatic start happen. The stars are then written straight into the
        // score manager, before EndGame, so no part has to be shot.
        frames.RunSeconds(0.2f);
        EXPECT_EQ(Manager().state, State::Play);
        game::ScoreManager::Instance()->stars = stars;
        Manager().EndGame(success);
        return Now();
    }

    // The order of these members matters: the driver holds the scene and so comes after it. As
    // members are destroyed in reverse, the log capture and the preferences outlive the scene.
    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    engine::FrameDriver frames{scene};
};

}  // namespace

TEST_F(GameScreensTest, InGameScreenHidesBeforeItsFirstFrameAndShowsWithPlay) {
    EXPECT_TRUE(IsShown("GameScreen"));  // active at load so that it can subscribe
    frames.RunFrames(1);
    EXPECT_FALSE(IsShown("GameScreen"));
    EXPECT_TRUE(IsShown("StartScreen"));
    frames.RunSeconds(0.2f);
    EXPECT_EQ(Manager().state, State::Play);
    EXPECT_TRUE(IsShown("GameScreen"));
    EXPECT_TRUE(IsShown("StartScreen"));  // only its own button hides it
}

// Counted from EndGame, the end screen shows at 0.5 s and the in-game screen hides at 1.0 s. The
// stars run on their own times, counted from the moment the end screen appears.
TEST_F(GameScreensTest, EndOfAWonLevelFollowsItsTimeline) {
    const float end = PlayAndEnd(true, 3);

    frames.RunSeconds(0.45f);
    EXPECT_FALSE(EndScreen().Owner().ActiveSelf());
    EXPECT_TRUE(IsShown("GameScreen"));

    // Step to the frame that shows the end screen; its first frame is the next one.
    while (!EndScreen().Owner().ActiveSelf()) frames.RunFrames(1);
    EXPECT_NEAR(Now() - end, 0.5f, 1.5f * kFrame);
    const float firstFrame = Now();
    EXPECT_TRUE(IsShown(EndScreen().successText.Get()));
    EXPECT_FALSE(IsShown(EndScreen().failText.Get()));
    EXPECT_TRUE(IsShown(EndScreen().nextButton.Get()));
    EXPECT_FALSE(IsShown(EndScreen().retryButton.Get()));

    // Each star's growth: the frame it leaves zero and the frame it reaches full size.
    std::vector<float> starts(3, -1.0f), fulls(3, -1.0f);
    // The two flags look just before and just after 1.0 s. Both start false, so a moment that was
    // missed fails the test instead of passing unseen.
    bool gameScreenShownAt095 = false, gameScreenHiddenAt105 = false;
    // The last star starts at 0.8 s and is full at 1.3 s, so 1.6 s covers all growth. It also
    // reaches 2.1 s after EndGame, past the hiding of the in-game screen.
    while (Now() < firstFrame + 1.6f) {
        const float frameStart = Now();
        frames.RunFrames(1);
        std::vector<SceneObject*> stars = Stars();
        ASSERT_EQ(stars.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            float x = stars[i]->GetTransform().LocalScale().x;
            // The star was still at zero when this frame began, so its start is the frame's start
            // time, while full size is timed at the frame's end. A star that doesn't grow keeps -1
            // and fails below, and one that is visible before its turn gets too early a start.
            if (starts[i] < 0 && x > 0.0f) starts[i] = frameStart - firstFrame;
            if (fulls[i] < 0 && std::abs(x - kStarScale.x) < 1e-5f) fulls[i] = Now() - firstFrame;
        }
        // Half a frame to either side picks out the one frame nearest to the wanted moment.
        if (std::abs(Now() - (end + 0.95f)) < 0.5f * kFrame)
            gameScreenShownAt095 = IsShown("GameScreen");
        if (std::abs(Now() - (end + 1.05f)) < 0.5f * kFrame)
            gameScreenHiddenAt105 = !IsShown("GameScreen");
    }
    // Stars start 0.4 s apart but take 0.5 s to grow, so they overlap: the second starts at 0.4 s,
    // while the first is full at 0.5 s. Full sizes come at 0.5, 0.9 and 1.3 s.
    const float expectedStarts[] = {0.0f, 0.4f, 0.8f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(starts[i], expectedStarts[i], 1.5f * kFrame);
        EXPECT_NEAR(fulls[i], expectedStarts[i] + 0.5f, 1.5f * kFrame);
        EXPECT_EQ(Stars()[i]->GetTransform().LocalScale(), kStarScale);
    }
    EXPECT_TRUE(gameScreenShownAt095);
    EXPECT_TRUE(gameScreenHiddenAt105);

    // The copies stand where the row puts them: side by side, one star width apart.
    std::vector<SceneObject*> stars = Stars();
    // The row spaces the stars by their rect width of 100. The scale of 1.5, which draws them 150
    // wide, doesn't count.
    EXPECT_NEAR(stars[1]->GetTransform().Position().x - stars[0]->GetTransform().Position().x,
                100.0f, 1e-3f);
    EXPECT_NEAR(stars[2]->GetTransform().Position().x - stars[1]->GetTransform().Position().x,
                100.0f, 1e-3f);
}

TEST_F(GameScreensTest, EndScreenShowsWhatTheResultEarned) {
    struct Case {
        const char* name;
        bool success;
        int stars;
        size_t starObjects;  // the template and its copies
        size_t starsShown;
    };
    const Case cases[] = {
        {"won with one star: only the template, no copy", true, 1, 1, 1},
        {"won with two stars", true, 2, 2, 2},
        {"won with no star", true, 0, 1, 0},
        {"lost: no star whatever the score kept", false, 3, 1, 0},
    };
    // Each case loads the scene anew, since the end screen and the star copies of the case before
    // would otherwise still be there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scene.LoadScene("GameScene"));
        PlayAndEnd(c.success, c.stars);
        // The end screen comes after 0.5 s and the third star would be full 1.3 s later, so 2 s
        // lets everything finish.
        frames.RunSeconds(2.0f);
        EXPECT_TRUE(EndScreen().Owner().ActiveSelf());
        EXPECT_EQ(IsShown(EndScreen().successText.Get()), c.success);
        EXPECT_EQ(IsShown(EndScreen().failText.Get()), !c.success);
        EXPECT_EQ(IsShown(EndScreen().nextButton.Get()), c.success);
        EXPECT_EQ(IsShown(EndScreen().retryButton.Get()), !c.success);
        std::vector<SceneObject*> stars = Stars();
        EXPECT_EQ(stars.size(), c.starObjects);
        size_t shown = 0;
        // A star counts only when it is active and fully grown, so the hidden template is in the
        // number of objects but not in the number shown.
        for (SceneObject* s : stars)
            if (s->ActiveSelf() && s->GetTransform().LocalScale() == kStarScale) ++shown;
        EXPECT_EQ(shown, c.starsShown);
        EXPECT_FALSE(IsShown("GameScreen"));
    }
}

TEST_F(GameScreensTest, EndScreenButtonsReloadTheSceneOnce) {
    struct Case {
        bool success;
        int savedLevelAfter;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.success);
        // A win saves the next level, so each case gets its own preferences. Otherwise the lost
        // case would start from the level saved by the won one.
        game_test::ScopedPrefs freshPrefs;
        ASSERT_TRUE(scene.LoadScene("GameScene"));
        PlayAndEnd(c.success, 2);
        // The end screen is up after 0.5 s but the stars are still growing at 0.6 s, so the
        // buttons have to work before the animation is over.
        frames.RunSeconds(0.6f);
        engine::Button* button =
            c.success ? EndScreen().nextButton.Get() : EndScreen().retryButton.Get();
        // The reference becomes empty when its manager is destroyed, which shows that the scene
        // was really replaced and not just reset.
        engine::Ref<GameManager> old(&Manager());
        ASSERT_TRUE(button->Click());
        EXPECT_FALSE(EndScreen().Owner().ActiveSelf());
        EXPECT_FALSE(button->Click());  // the screen is gone: no second press
        EXPECT_TRUE(scene.HasPendingLoad());
        // A click only asks for the load, and the next frame carries it out. That is why the old
        // button could still be pressed above.
        frames.RunFrames(1);
        EXPECT_TRUE(old.IsEmpty());
        EXPECT_EQ(Manager().level, c.savedLevelAfter);
        EXPECT_EQ(Manager().state, State::Start);
        EXPECT_FALSE(EndScreen().Owner().ActiveSelf());
    }
}

TEST_F(GameScreensTest, AnEndScreenTurnedOffLetsItsButtonsDoNothingUntilItIsBack) {
    struct Way {
        const char* what;
        // Both ways of turning the screen off have to drop the listeners: hiding its object and
        // disabling just the component.
        void (*turn)(game::EndUi&, bool on);
    };
    const Way ways[] = {
        {"the screen hidden", [](game::EndUi& ui, bool on) { ui.Owner().SetActive(on); }},
        {"the screen's component disabled", [](game::EndUi& ui, bool on) { ui.SetEnabled(on); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        game_test::ScopedPrefs freshPrefs;
        ASSERT_TRUE(scene.LoadScene("GameScene"));
        PlayAndEnd(true, 2);
        frames.RunSeconds(0.6f);
        game::EndUi& endUi = EndScreen();
        ASSERT_TRUE(IsShown(&endUi));
        engine::Button* next = endUi.nextButton.Get();
        engine::Button* retry = endUi.retryButton.Get();

        w.turn(endUi, false);
        // A press that reaches a button anyway (raised straight on it) is not heard.
        next->onClick.Raise();
        retry->onClick.Raise();
        EXPECT_FALSE(scene.HasPendingLoad());
        EXPECT_EQ(next->onClick.ListenerCount(), 0u);
        EXPECT_EQ(retry->onClick.ListenerCount(), 0u);

        // Back on, each button is heard once: no listener is left over from before.
        w.turn(endUi, true);
        EXPECT_EQ(next->onClick.ListenerCount(), 1u);
        EXPECT_EQ(retry->onClick.ListenerCount(), 1u);
        next->onClick.Raise();
        EXPECT_TRUE(scene.HasPendingLoad());
        EXPECT_FALSE(endUi.Owner().ActiveSelf());
        // After this frame endUi and both button pointers belong to a destroyed scene, so only the
        // new manager is asked from here on.
        frames.RunFrames(1);
        EXPECT_EQ(Manager().level, 1);
    }
}

TEST_F(GameScreensTest, StartButtonStartsPlayAtOnceAndHidesItsScreen) {
    int started = 0;
    Manager().SubscribeOnGameStarted([&] { ++started; });
    frames.RunFrames(1);
    game::StartUi* startUi = Screen("StartScreen").GetComponent<game::StartUi>();
    ASSERT_TRUE(startUi->startButton->Click());
    EXPECT_EQ(Manager().state, State::Play);
    EXPECT_FALSE(IsShown("StartScreen"));
    EXPECT_TRUE(IsShown("GameScreen"));
    // The automatic start falls due within this time. The counter would reach 2 if it announced
    // the start again.
    frames.RunSeconds(0.3f);
    EXPECT_EQ(started, 1);  // the automatic start found play already begun
}

// Here play has begun by itself before the press, so the button must not announce a second start.
// The counter stays at 1.
TEST_F(GameScreensTest, StartButtonAfterTheAutomaticStartOnlyHidesItsScreen) {
    int started = 0;
    Manager().SubscribeOnGameStarted([&] { ++started; });
    frames.RunSeconds(0.2f);
    ASSERT_EQ(started, 1);
    game::StartUi* startUi = Screen("StartScreen").GetComponent<game::StartUi>();
    ASSERT_TRUE(startUi->startButton->Click());
    EXPECT_FALSE(IsShown("StartScreen"));
    EXPECT_EQ(Manager().state, State::Play);
    EXPECT_TRUE(IsShown("GameScreen"));
    EXPECT_EQ(started, 1);
}

// The references are cleared after the load but before the first frame, so the screens do all
// their work without them. The retry button is still there and has to be hidden on a win even
// though its neighbours are missing.
TEST_F(GameScreensTest, ScreensWithMissingPartsGoOnQuietly) {
    game::EndUi& endUi = EndScreen();
    endUi.successText = nullptr;
    endUi.nextButton = nullptr;
    endUi.star = nullptr;
    Screen("StartScreen").GetComponent<game::StartUi>()->startButton = nullptr;
    PlayAndEnd(true, 3);
    frames.RunSeconds(2.0f);
    EXPECT_TRUE(endUi.Owner().ActiveSelf());
    EXPECT_FALSE(IsShown(endUi.retryButton.Get()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
}

// The in-game screen normally hides itself in its first frame to wait for play. When play has
// already begun, that step must not hide it, as the start it would wait for has passed.
TEST_F(GameScreensTest, PlayStartedBeforeTheInGameScreensFirstFrameKeepsItShown) {
    Manager().StartGame();  // e.g. a start press in the scene's first input step
    frames.RunFrames(1);
    EXPECT_TRUE(IsShown("GameScreen"));
    Manager().EndGame(false);
    // The in-game screen goes 1.0 s after the end, so 1.1 s is just past it.
    frames.RunSeconds(1.1f);
    EXPECT_FALSE(IsShown("GameScreen"));
}
