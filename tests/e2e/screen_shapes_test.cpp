// What the player sees is what was scored, on every screen a player may have: phones
// from 9:16 to 9:21, 3:4 tablets upright and on their side, and 16:9 desktop windows,
// with both characters. The real game scene and assets run in-process, headless,
// through the same touch path a finger takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/ui/ui_rect.h"
#include "game/aim/slingshot_controller.h"
#include "game/app/game_session.h"
#include "game/app/state_probe.h"
#include "game/core/user_data.h"
#include "game/face/face.h"
#include "game/face/face_base.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/ui/parts_button.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Shape {
    int width, height;
};

// Saved levels 0 and 1 play the two characters.
struct ShapeCase {
    Shape shape;
    int savedLevel;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.shape.width << "x" << c.shape.height << ", saved level " << c.savedLevel;
}

std::string CaseName(const ::testing::TestParamInfo<ShapeCase>& info) {
    return std::to_string(info.param.shape.width) + "x" + std::to_string(info.param.shape.height) +
           "_level" + std::to_string(info.param.savedLevel);
}

std::vector<ShapeCase> AllCases() {
    const Shape shapes[] = {{1080, 1920}, {1080, 2160}, {1080, 2340}, {1170, 2532}, {720, 1280},
                            {750, 1334},  {1440, 3200}, {1536, 2048}, {1668, 2388}, {2048, 2732},
                            {2048, 1536}, {2388, 1668}, {1280, 720},  {1920, 1080}};
    std::vector<ShapeCase> out;
    for (const Shape& s : shapes)
        for (int level : {0, 1}) out.push_back({s, level});
    return out;
}

class ScreenShapes : public ::testing::TestWithParam<ShapeCase> {
  protected:
    void StartGame(game::BotKind bot) {
        session_.reset();  // a session clears the saves it made active when it ends
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        game::AppOptions options;
        options.headless = true;
        options.bot = bot;
        options.width = GetParam().shape.width;
        options.height = GetParam().shape.height;
        auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
        prefs->SetInt("LEVEL", GetParam().savedLevel);
        std::string error;
        session_ = game::GameSession::Create(options, error, std::move(prefs));
        ASSERT_TRUE(session_) << error;
        ASSERT_TRUE(session_->Start());
    }
    engine::Scene& GetScene() { return session_->GetScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session_->Frame(kStep);
    }
    game::GameManager* Game() { return GetScene().FindFirst<game::GameManager>(); }
    game::FacePartsController* Controller() {
        return GetScene().FindFirst<game::FacePartsController>();
    }
    // Runs until `done` holds, at most `limit` frames; false if it never did.
    template <class Done>
    bool RunUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    std::unique_ptr<game::GameSession> session_;
};

// The perfect bot's finished face: every default part stuck on its own place, where
// the player can see it. Checked a second after the level ended, when the head has
// taken its end pose and carried the parts along.
TEST_P(ScreenShapes, ThePerfectBotsFinishedFaceShowsEveryPartOnItsPlace) {
    StartGame(game::BotKind::Perfect);
    ASSERT_TRUE(RunUntil(
        [&] { return Game() && Game()->state == game::GameManager::GameState::End; }, 60 * 30));
    Frames(60);
    const game::StateProbe probe = game::ProbeState(GetScene());
    EXPECT_EQ(probe.savedLevel, GetParam().savedLevel + 1) << "the level was not won";
    ASSERT_EQ(probe.parts.size(), 6u);
    for (const game::PartProbe& p : probe.parts) {
        SCOPED_TRACE(game::FacePartsTypeName(p.type));
        EXPECT_TRUE(p.fixed);
        EXPECT_LT(engine::Vec3::Distance(p.position, p.correctPlace), 0.05f)
            << "landed at (" << p.position.x << ", " << p.position.y << ", " << p.position.z << ")";
        EXPECT_TRUE(p.shown);
        EXPECT_TRUE(p.inView);
        EXPECT_TRUE(p.inFrontOfFace) << "hidden behind the head";
    }
}

// A slow pull from the middle of the screen to its bottom edge, two pixels a frame:
// the aim marker glides over the front of the face without a jump, and it stays put
// while the finger rests.
TEST_P(ScreenShapes, ASlowPullMovesTheAimMarkerSmoothlyOverTheFrontOfTheFace) {
    StartGame(game::BotKind::None);
    ASSERT_TRUE(RunUntil(
        [&] {
            game::FacePartsController* c = Controller();
            const game::FaceParts* part =
                c && c->ActiveIndex() >= 0 ? c->GetParts(c->ActiveIndex()) : nullptr;
            return part && part->CloneInput() && part->CloneInput()->IsActive();
        },
        60 * 10));
    Frames(40);  // the head and the tray settle
    auto* sling = GetScene().FindFirst<game::SlingshotController>();
    ASSERT_TRUE(sling && sling->aim && sling->arrow);

    // Before the pull the part waits at the start position readable: the arrow sprite
    // lies behind it, so the opaque part is drawn over the arrow, not cut by it.
    game::FacePartsController* c = Controller();
    const game::FaceParts* waiting = c->GetParts(c->ActiveIndex());
    const float partDepth =
        game::ProbePoint(GetScene(), waiting->GetTransform().Position()).screen.z;
    const float arrowDepth =
        game::ProbePoint(GetScene(), sling->arrow->GetTransform().Position()).screen.z;
    EXPECT_GT(arrowDepth, partDepth + 0.5f);
    const engine::SceneObject& marker = sling->aim->Owner();
    auto markerAt = [&] { return marker.GetTransform().Position(); };

    const Shape shape = GetParam().shape;
    const engine::Vec2 start{shape.width * 0.5f, shape.height * 0.5f};
    engine::TouchInput& touches = GetScene().Touches();
    touches.SetFrameTouches({engine::Touch{0, start, {}, engine::TouchPhase::Began}});
    Frames(1);
    engine::Vec3 last = markerAt();
    float largestStep = 0.0f;
    int hiddenFrames = 0;
    for (float y = start.y - 2.0f; y >= 0.0f; y -= 2.0f) {
        touches.SetFrameTouches(
            {engine::Touch{0, {start.x, y}, {0.0f, -2.0f}, engine::TouchPhase::Moved}});
        Frames(1);
        const engine::Vec3 now = markerAt();
        largestStep = std::max(largestStep, engine::Vec3::Distance(now, last));
        last = now;
        if (!game::ProbePoint(GetScene(), now).IsVisible()) ++hiddenFrames;
    }
    EXPECT_LT(largestStep, 0.06f) << "the marker jumped";
    EXPECT_EQ(hiddenFrames, 0) << "frames with the marker off the visible face";

    // The finger rests at the bottom: nothing aims, so nothing moves.
    const engine::Vec3 rested = markerAt();
    for (int i = 0; i < 20; ++i) {
        touches.SetFrameTouches(
            {engine::Touch{0, {start.x, 0.0f}, {}, engine::TouchPhase::Stationary}});
        Frames(1);
        EXPECT_EQ(markerAt(), rested) << "frame " << i << " of the rest";
    }
}

// Off-target pulls, each released after a rest: every part lands where the aim marker
// stood when the finger let go, on the head as it stood then (the head turns with the
// drag and eases back once the part sticks).
TEST_P(ScreenShapes, AReleasedPartLandsWhereTheAimMarkerStood) {
    StartGame(game::BotKind::None);
    const Shape shape = GetParam().shape;
    const engine::Vec2 start{shape.width * 0.5f, shape.height * 0.5f};
    // Where each pull ends, as shares of the screen from its middle (y down).
    const engine::Vec2 pulls[] = {
        {0.0f, 0.12f}, {0.08f, 0.2f}, {-0.1f, 0.25f}, {0.04f, 0.08f}, {-0.03f, 0.3f}};
    engine::TouchInput& touches = GetScene().Touches();
    for (const engine::Vec2 pull : pulls) {
        SCOPED_TRACE(testing::Message() << "pull " << pull.x << ", " << pull.y);
        const game::FaceParts* part = nullptr;
        ASSERT_TRUE(RunUntil(
            [&] {
                game::FacePartsController* c = Controller();
                part = c && c->ActiveIndex() >= 0 ? c->GetParts(c->ActiveIndex()) : nullptr;
                return part && part->status == game::PartsStatus::Aim && part->CloneInput() &&
                       part->CloneInput()->IsActive();
            },
            60 * 10));
        Frames(30);
        auto* sling = GetScene().FindFirst<game::SlingshotController>();
        ASSERT_TRUE(sling && sling->aim);
        const engine::SceneObject& marker = sling->aim->Owner();
        const engine::Vec2 end{start.x + pull.x * shape.width, start.y - pull.y * shape.height};
        touches.SetFrameTouches({engine::Touch{0, start, {}, engine::TouchPhase::Began}});
        Frames(1);
        const int steps = 30;
        for (int i = 1; i <= steps; ++i) {
            const engine::Vec2 at = start + (end - start) * (static_cast<float>(i) / steps);
            touches.SetFrameTouches(
                {engine::Touch{0, at, (end - start) * (1.0f / steps), engine::TouchPhase::Moved}});
            Frames(1);
        }
        touches.SetFrameTouches({engine::Touch{0, end, {}, engine::TouchPhase::Stationary}});
        Frames(1);
        ASSERT_TRUE(marker.ActiveInHierarchy()) << "no marker to aim by";
        const game::Face* face = Controller()->face.Get();
        const game::FaceBase* base = face ? face->faceBase.Get() : nullptr;
        const engine::Collider* surface = base ? base->surfaceCollider.Get() : nullptr;
        ASSERT_TRUE(surface && surface->Owner().Parent());
        const engine::Transform& head = surface->Owner().Parent()->GetTransform();
        const engine::Vec3 shown = head.ToLocal(marker.GetTransform().Position());
        touches.SetFrameTouches({engine::Touch{0, end, {}, engine::TouchPhase::Ended}});
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return part->status == game::PartsStatus::Fixed; }, 60 * 3));
        const engine::Vec3 landed = head.ToLocal(part->GetTransform().Position());
        EXPECT_LT(engine::Vec3::Distance(shown, landed), 0.05f)
            << "shown at (" << shown.x << ", " << shown.y << ", " << shown.z << "), landed at ("
            << landed.x << ", " << landed.y << ", " << landed.z << ") on the head";
        touches.SetFrameTouches({});
    }
}

// The top bar (level label, progress bar) stays clear: no orbit dot of the perfect
// bot's aims and no flying part passes above its lower edge.
TEST_P(ScreenShapes, AimsAndFlightsStayBelowTheTopBar) {
    StartGame(game::BotKind::Perfect);
    ASSERT_TRUE(RunUntil(
        [&] { return Game() && Game()->state == game::GameManager::GameState::Play; }, 60 * 10));
    engine::SceneObject* bar = GetScene().FindObject("TopBar");
    ASSERT_TRUE(bar);
    auto* barRect = bar->GetComponent<engine::UiRect>();
    ASSERT_TRUE(barRect);
    const float barBottom = barRect->GetWorldRect().y;
    auto* sling = GetScene().FindFirst<game::SlingshotController>();
    ASSERT_TRUE(sling && sling->orbit);
    float highest = 0.0f;
    std::string highestWhat;
    auto see = [&](engine::Vec3 world, const std::string& what) {
        const float y = game::ProbePoint(GetScene(), world).screen.y;
        if (y > highest) {
            highest = y;
            highestWhat = what;
        }
    };
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        game::GameManager* gm = Game();
        if (gm && gm->state == game::GameManager::GameState::End) break;
        game::FacePartsController* c = Controller();
        if (!c || c->ActiveIndex() < 0) continue;
        const game::FaceParts* part = c->GetParts(c->ActiveIndex());
        if (!part) continue;
        const std::string name = game::FacePartsTypeName(part->partsType);
        if (part->status == game::PartsStatus::Shoot)
            see(part->GetTransform().Position(), name + " in flight");
        for (int i = 0; i < 10; ++i)
            if (const engine::SceneObject* dot = sling->orbit->PointObject(i))
                if (dot->ActiveInHierarchy()) see(dot->GetTransform().Position(), name + " dot");
    }
    EXPECT_LT(highest, barBottom) << highestWhat << " reached up to " << highest
                                  << " px, the top bar starts at " << barBottom << " px";
}

// The points each landing earns rise over the head and stay under the top bar, clear of
// the level label and the progress bar's stars, through the perfect bot's whole level.
TEST_P(ScreenShapes, ThePointsOfEachLandingStayUnderTheTopBar) {
    StartGame(game::BotKind::Perfect);
    ASSERT_TRUE(RunUntil(
        [&] { return Game() && Game()->state == game::GameManager::GameState::Play; }, 60 * 10));
    engine::SceneObject* bar = GetScene().FindObject("TopBar");
    engine::SceneObject* canvas = GetScene().FindObject("Canvas");
    ASSERT_TRUE(bar && canvas && bar->GetComponent<engine::UiRect>());
    const float barBottom = bar->GetComponent<engine::UiRect>()->GetWorldRect().y;
    float highest = 0.0f;
    int framesWithPoints = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        if (Game() && Game()->state == game::GameManager::GameState::End) break;
        bool any = false;
        for (size_t i = 0; i < canvas->ChildCount(); ++i) {
            const engine::SceneObject& o = canvas->Child(i);
            const auto* rect = o.GetComponent<engine::UiRect>();
            if (o.Name() != "PointsText" || !o.ActiveSelf() || !rect) continue;
            const engine::Rect r = rect->GetWorldRect();
            highest = std::max(highest, r.y + r.height);
            any = true;
        }
        framesWithPoints += any ? 1 : 0;
    }
    EXPECT_GT(framesWithPoints, 60) << "the landings showed their points";
    EXPECT_LE(highest, barBottom + 0.01f)
        << "the points rose to " << highest << " px, the top bar starts at " << barBottom << " px";
}

// Before the first touch the top bar stands whole on the screen and the tutorial's
// caption reads under its progress bar, not across it.
TEST_P(ScreenShapes, TheTutorialsCaptionReadsUnderTheTopBar) {
    StartGame(game::BotKind::None);
    ASSERT_TRUE(RunUntil(
        [&] { return Game() && Game()->state == game::GameManager::GameState::Play; }, 60 * 10));
    Frames(30);
    auto shownRect = [&](const char* name) {
        engine::SceneObject* o = GetScene().FindObject(name);
        auto* rect = o ? o->GetComponent<engine::UiRect>() : nullptr;
        EXPECT_TRUE(rect && o->ActiveInHierarchy()) << name << " is not shown";
        return rect ? rect->GetWorldRect() : engine::Rect{};
    };
    const Shape screen = GetParam().shape;
    for (const char* name : {"TopBar", "LevelLabel", "Progressbar", "SoundToggle"}) {
        SCOPED_TRACE(name);
        const engine::Rect r = shownRect(name);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(screen.width));
        EXPECT_LE(r.y + r.height, static_cast<float>(screen.height)) << "above the screen's top";
    }
    const engine::Rect bar = shownRect("Progressbar");
    const engine::Rect caption = shownRect("Hint");
    EXPECT_LE(caption.y + caption.height, bar.y)
        << "the caption's top at " << caption.y + caption.height << " px, the bar's bottom at "
        << bar.y << " px";
}

// A tap at the middle of each tray button, where the player sees it, takes that part.
TEST_P(ScreenShapes, TrayButtonsAnswerATapWhereTheyShow) {
    StartGame(game::BotKind::None);
    ASSERT_TRUE(RunUntil(
        [&] {
            game::FacePartsController* c = Controller();
            return Game() && Game()->state == game::GameManager::GameState::Play && c &&
                   c->ActiveIndex() >= 0;
        },
        60 * 10));
    Frames(30);
    engine::TouchInput& touches = GetScene().Touches();
    auto tap = [&](engine::Vec2 at) {
        touches.SetFrameTouches({engine::Touch{0, at, {}, engine::TouchPhase::Began}});
        Frames(1);
        touches.SetFrameTouches({engine::Touch{0, at, {}, engine::TouchPhase::Ended}});
        Frames(1);
        touches.SetFrameTouches({});
        Frames(10);
    };
    {
        const game::FaceParts* held = Controller()->GetParts(Controller()->ActiveIndex());
        engine::SceneObject* toggle = GetScene().FindObject("SoundToggle");
        ASSERT_TRUE(toggle);
        const bool before = game::UserData::SettingSound();
        tap(toggle->GetComponent<engine::UiRect>()->GetWorldRect().Center());
        EXPECT_NE(game::UserData::SettingSound(), before) << "the sound toggle did not answer";
        EXPECT_EQ(held->status, game::PartsStatus::Aim) << "the tap on the toggle shot the part";
        EXPECT_EQ(Controller()->GetParts(Controller()->ActiveIndex()), held);
    }
    std::vector<game::PartsButton*> buttons = GetScene().FindAll<game::PartsButton>();
    ASSERT_EQ(buttons.size(), 6u);
    // From the last to the first, so every tap changes the part in hand.
    std::sort(buttons.begin(), buttons.end(),
              [](auto* a, auto* b) { return a->partsIndex > b->partsIndex; });
    for (game::PartsButton* button : buttons) {
        SCOPED_TRACE(game::FacePartsTypeName(button->partsType));
        const engine::Rect r = button->GetComponent<engine::UiRect>()->GetWorldRect();
        tap(r.Center());
        EXPECT_EQ(Controller()->ActiveIndex(), button->partsIndex);
    }
}

// The end screen's way on answers a tap at its middle: Next after a win opens the next
// level, Retry after a loss the same one again.
TEST_P(ScreenShapes, NextAndRetryAnswerATapWhereTheyShow) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "Next" : "Retry");
        StartGame(game::BotKind::None);
        ASSERT_TRUE(
            RunUntil([&] { return Game() && Game()->state == game::GameManager::GameState::Play; },
                     60 * 10));
        Game()->EndGame(won);
        Frames(90);
        engine::SceneObject* button = GetScene().FindObject(won ? "NextButton" : "RetryButton");
        ASSERT_TRUE(button && button->ActiveInHierarchy());
        const engine::Vec2 at = button->GetComponent<engine::UiRect>()->GetWorldRect().Center();
        engine::TouchInput& touches = GetScene().Touches();
        touches.SetFrameTouches({engine::Touch{0, at, {}, engine::TouchPhase::Began}});
        Frames(1);
        touches.SetFrameTouches({engine::Touch{0, at, {}, engine::TouchPhase::Ended}});
        Frames(1);
        touches.SetFrameTouches({});
        const int expected = GetParam().savedLevel + (won ? 1 : 0);
        EXPECT_TRUE(RunUntil(
            [&] {
                return Game() && Game()->state != game::GameManager::GameState::End &&
                       game::ProbeState(GetScene()).level == expected;
            },
            60 * 3))
            << "level " << game::ProbeState(GetScene()).level << " after the tap";
    }
}

// The end screen's Save picture button and the line under it: on the screen, under the
// card (which sits under the face), big enough for a thumb, and clear of every part.
TEST_P(ScreenShapes, SavePictureSitsOnScreenUnderTheCardAndTheFace) {
    StartGame(game::BotKind::Perfect);
    ASSERT_TRUE(RunUntil(
        [&] { return Game() && Game()->state == game::GameManager::GameState::End; }, 60 * 30));
    Frames(60);
    auto worldRect = [&](const char* name) {
        engine::SceneObject* o = GetScene().FindObject(name);
        auto* rect = o ? o->GetComponent<engine::UiRect>() : nullptr;
        EXPECT_TRUE(rect && o->ActiveInHierarchy()) << name << " is not shown";
        return rect ? rect->GetWorldRect() : engine::Rect{};
    };
    const engine::Rect button = worldRect("SavePictureButton");
    const engine::Rect status = worldRect("PictureStatus");
    const engine::Rect card = worldRect("Card");
    const Shape screen = GetParam().shape;
    for (const engine::Rect& r : {button, status}) {
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f) << "below the screen's bottom edge";
        EXPECT_LE(r.x + r.width, static_cast<float>(screen.width));
    }
    EXPECT_LE(button.y + button.height, card.y) << "the button overlaps the card";
    EXPECT_LE(status.y + status.height, button.y) << "the line overlaps the button";
    // Wider and taller than a thumb on phones and tablets alike. The UI is a phone-shaped
    // column: the whole width of an upright screen, 9:16 of the height of one on its side.
    const float column = screen.width <= screen.height ? static_cast<float>(screen.width)
                                                       : screen.height * 9.0f / 16.0f;
    EXPECT_GE(button.height, screen.height * 0.05f);
    EXPECT_GE(button.width, column * 0.3f);
    for (const game::PartProbe& p : game::ProbeState(GetScene()).parts)
        EXPECT_GT(p.screen.y, card.y + card.height)
            << game::FacePartsTypeName(p.type) << " is not above the card";
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, ScreenShapes, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
