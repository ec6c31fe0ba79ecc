/*
 * Plays by queueing touches in plan_, one entry per frame, and makes a new plan only when the
 * queue has run dry. Tick is the entry point: during play it goes to PlanShot, on the end screen
 * to PlanEndScreenTap, and then it hands the front entry to the scene. A shot is a drag worked out
 * backwards from the angles wanted, so the game's own input code does the aiming. The random
 * number generator is shared by all the choices, so their order decides what a given seed plays.
 */
#include "game/app/bot_player.h"

#include <algorithm>
#include <vector>

#include "engine/math/math_util.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/input/parts_input.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/save_picture_button.h"
#include "game/ui/select_ui_hit_check.h"

namespace game {

namespace {

// The scene's manager, as a search of the scene finds it: the one the game already
// knows while it is there (the bot asks every frame), else the search.
template <class T>
T* FindManager(engine::Scene& scene) {
    if (T* known = T::CachedActiveIn(&scene)) return known;
    return scene.FindFirst<T>();
}

constexpr int kDragFrames = 8;    // frames the finger takes to pull
constexpr int kSettleFrames = 3;  // frames the clone input gets before the drag
// At 60 frames a second this is 2.5 seconds, which leaves room after the stars have grown in.
constexpr int kEndScreenWaitFrames = 150;

// The screen centre of a UI rect as the tray's camera sees it.
std::optional<engine::Vec2> ScreenCentre(const engine::UiRect& rect, const engine::Camera* cam) {
    // Only the depth is kept from the transform. Its position need not be the middle of the rect,
    // so x and y are replaced by the rect's own centre.
    engine::Vec3 world = rect.GetTransform().Position();
    const auto r = rect.GetWorldRect();
    world.x = r.x + r.width * 0.5f;
    world.y = r.y + r.height * 0.5f;
    // With no camera, the world x and y are taken as screen pixels directly.
    if (!cam) return engine::Vec2{world.x, world.y};
    engine::Vec3 s = cam->ToScreen(world);
    return engine::Vec2{s.x, s.y};
}

}  // namespace

void BotPlayer::Queue(engine::TouchPhase phase, engine::Vec2 at) {
    plan_.push_back(engine::Touch{0, at, {}, phase});
}

// An empty entry still uses up a frame: Tick clears the touches and sets none, so the game sees no
// finger.
void BotPlayer::QueueIdle(int frames) {
    for (int i = 0; i < frames; ++i) plan_.push_back(std::nullopt);
}

// The finger is down in one frame and lifted in the next. The idle frames give the game time to
// react before the bot looks at it again.
void BotPlayer::PlanTap(engine::Vec2 at) {
    Queue(engine::TouchPhase::Began, at);
    Queue(engine::TouchPhase::Ended, at);
    QueueIdle(2);
}

void BotPlayer::Tick(engine::Scene& scene) {
    engine::TouchInput& touches = scene.Touches();
    touches.ClearTouches();
    // While a plan is running the game state is not looked at, so endFrames_ and the settle count
    // advance only on frames that start with an empty queue.
    if (plan_.empty()) {
        GameManager* gm = FindManager<GameManager>(scene);
        if (!gm) return;  // the launch scene plays itself
        if (gm->state == GameManager::GameState::End) {
            // Like a player, watch the stars grow in (about 1.8 s) before pressing on.
            if (++endFrames_ > kEndScreenWaitFrames) PlanEndScreenTap(scene);
        } else {
            endFrames_ = 0;
            hasSavedThisEnd_ = false;
            if (gm->state == GameManager::GameState::Play) PlanShot(scene);
        }
    }
    if (plan_.empty()) return;
    // A plan made above starts in this same frame, as its first entry is taken here.
    std::optional<engine::Touch> next = plan_.front();
    plan_.pop_front();
    if (next) touches.SetFrameTouches({*next});
}

engine::Vec2 BotPlayer::AimAngles(engine::Vec2 correct) {
    switch (kind_) {
        case BotKind::Sloppy: {
            std::normal_distribution<float> h(0.0f, 2.0f), v(0.0f, 3.0f);
            // Braces evaluate from left to right, so the horizontal draw comes before the vertical
            // one and a seed gives the same shots again.
            return {correct.x + h(rng_), correct.y + v(rng_)};
        }
        case BotKind::Random: {
            // The range goes 5 degrees past the input's limits on each side, so some shots ask for
            // more than the input allows.
            std::uniform_real_distribution<float> h(PartsInput::kMinRotAngles.x - 5.0f,
                                                    PartsInput::kMaxRotAngles.x + 5.0f);
            std::uniform_real_distribution<float> v(PartsInput::kMinRotAngles.y - 5.0f,
                                                    PartsInput::kMaxRotAngles.y + 5.0f);
            return {h(rng_), v(rng_)};
        }
        default:
            return correct;
    }
}

void BotPlayer::PlanShot(engine::Scene& scene) {
    FacePartsController* controller = FindManager<FacePartsController>(scene);
    if (!controller) return;
    int active = controller->ActiveIndex();
    // A new active part restarts the count. The increment below gives 1 and 2, which return, and
    // the third look at the part goes on to shoot.
    if (active != lastActiveIndex_) {
        lastActiveIndex_ = active;
        framesSinceActive_ = 0;
    }
    if (active < 0) return;
    if (++framesSinceActive_ < kSettleFrames) return;
    FaceParts* part = controller->partsList[static_cast<size_t>(active)].Get();
    PartsInput* input = part ? part->CloneInput() : nullptr;
    if (!input || !input->IsActive() || part->status != PartsStatus::Aim) return;

    // One chance in four to switch parts instead of shooting. The kind is tested first, so the
    // other bots draw no number here, and if no button can be tapped the shot goes ahead.
    if (kind_ == BotKind::Random && std::uniform_int_distribution<int>(0, 3)(rng_) == 0 &&
        PlanTrayTap(scene))
        return;
    if (kind_ == BotKind::Decoy && PlanDecoyTap(scene)) return;

    const AimDrag drag = DragForAngles(scene.Touches().Screen(), AimAngles(input->CorrectAngles()));
    const engine::Vec2 delta = drag.end - drag.start;
    Queue(engine::TouchPhase::Began, drag.start);
    // The step runs from 1/8 to 8/8, so the last move already stands on the end point and lifting
    // the finger adds no jump. With the idle frames, a shot takes 12 frames.
    for (int i = 1; i <= kDragFrames; ++i)
        Queue(engine::TouchPhase::Moved,
              drag.start + delta * (static_cast<float>(i) / kDragFrames));
    Queue(engine::TouchPhase::Ended, drag.end);
    QueueIdle(2);
}

// Divides the angles by the degrees turned per pixel. On a 1080x1920 screen, angles of 12 and 27
// give 12 / (-120 / 1080) = -108 and 27 / (-270 / 1920) = -192 pixels, so the finger pulls left
// and down. Sides below 1 are raised to 1 to keep the divisions defined.
AimDrag BotPlayer::DragForAngles(engine::ScreenSize screen, engine::Vec2 angles) {
    const float w = static_cast<float>(std::max(1, screen.width));
    const float h = static_cast<float>(std::max(1, screen.height));
    const engine::Vec2 velocity{-120.0f / w, -270.0f / h};  // as the aiming input reads a drag
    const engine::Vec2 start{w * 0.5f, h * 0.62f};
    const engine::Vec2 delta{angles.x / velocity.x, angles.y / velocity.y};
    return {start, start + delta};
}

// Uses the same tests as PlanShot but does not wait for the part to settle, and depends on no bot
// state, so it can be called without a bot.
std::optional<AimDrag> BotPlayer::CorrectDrag(engine::Scene& scene) {
    FacePartsController* controller = FindManager<FacePartsController>(scene);
    if (!controller) return std::nullopt;
    int active = controller->ActiveIndex();
    if (active < 0 || active >= static_cast<int>(controller->partsList.size())) return std::nullopt;
    FaceParts* part = controller->partsList[static_cast<size_t>(active)].Get();
    PartsInput* input = part ? part->CloneInput() : nullptr;
    if (!input || !input->IsActive() || part->status != PartsStatus::Aim) return std::nullopt;
    return DragForAngles(scene.Touches().Screen(), input->CorrectAngles());
}

bool BotPlayer::PlanTrayTap(engine::Scene& scene) {
    PartsSelectUi* tray = scene.FindFirst<PartsSelectUi>();
    if (!tray) return false;
    std::vector<PartsButton*> candidates;
    for (auto& e : tray->buttons)
        if (PartsButton* b = e.button.Get())
            if (b->UiButton() && b->UiButton()->IsInteractable()) candidates.push_back(b);
    // Needed before the draw: size() - 1 on an empty list would wrap round to a huge index.
    if (candidates.empty()) return false;
    PartsButton* pick =
        candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng_)];
    return TapButton(scene, *pick);
}

bool BotPlayer::TapButton(engine::Scene& scene, PartsButton& button) {
    SelectUiHitCheck* hit = scene.FindFirst<SelectUiHitCheck>();
    auto* rect = button.Owner().GetComponent<engine::UiRect>();
    if (!rect) return false;
    auto at = ScreenCentre(*rect, hit ? hit->uiCamera.Get() : nullptr);
    if (!at) return false;
    PlanTap(*at);
    // No part has the index -2, so the next PlanShot restarts the settle count even if the same
    // part is still active.
    lastActiveIndex_ = -2;  // wait for the new part to settle
    return true;
}

// Steers by how many parts of each type are attached. A count of 2 means a decoy is already on the
// face, so no more are picked. If the part being aimed has a type that is already there, it is the
// decoy, and returning false lets PlanShot fire it.
bool BotPlayer::PlanDecoyTap(engine::Scene& scene) {
    FacePartsController* controller = scene.FindFirst<FacePartsController>();
    PartsSelectUi* tray = scene.FindFirst<PartsSelectUi>();
    if (!controller || !tray) return false;
    for (int type = 0; type < kFacePartsTypeCount; ++type)
        if (controller->AttachedCount(static_cast<FacePartsType>(type)) > 1) return false;
    const int active = controller->ActiveIndex();
    if (active >= 0 && active < static_cast<int>(controller->partsList.size()))
        if (const FaceParts* part = controller->partsList[static_cast<size_t>(active)].Get())
            if (controller->AttachedCount(part->partsType) > 0) return false;  // aiming one
    for (auto& e : tray->buttons) {
        PartsButton* b = e.button.Get();
        if (!b || !b->UiButton() || !b->UiButton()->IsInteractable()) continue;
        if (b->partsIndex == active || controller->AttachedCount(b->partsType) == 0) continue;
        return TapButton(scene, *b);
    }
    return false;
}

bool BotPlayer::PlanEndScreenTap(engine::Scene& scene) {
    GameManager* gm = scene.FindFirst<GameManager>();
    EndUi* end = gm ? gm->endUi.Get() : nullptr;
    if (end && end->Owner().ActiveInHierarchy()) {
        engine::Camera* cam = nullptr;
        if (auto* hit = scene.FindFirst<SelectUiHitCheck>()) cam = hit->uiCamera.Get();
        std::vector<engine::Button*> buttons;
        end->Owner().GetComponentsInChildren<engine::Button>(buttons);
        for (engine::Button* b : buttons) {
            // Save picture first when asked to, once; otherwise only the way on.
            const bool isSave = b->GetComponent<SavePictureButton>() != nullptr;
            if (!b->IsInteractable() || !b->Owner().ActiveInHierarchy()) continue;
            // While a picture is still wanted only the save button passes, and afterwards only the
            // others do.
            if (isSave != (isSavingPictures_ && !hasSavedThisEnd_)) continue;
            auto* rect = b->Owner().GetComponent<engine::UiRect>();
            if (!rect) continue;
            if (auto at = ScreenCentre(*rect, cam)) {
                PlanTap(*at);
                // Together with the tap this holds the bot for 34 frames, so the next button is
                // not pressed straight after.
                QueueIdle(30);
                if (isSave) hasSavedThisEnd_ = true;
                return true;
            }
        }
        // No Save picture button to tap: go on.
        if (isSavingPictures_ && !hasSavedThisEnd_) {
            // Set before the call, so the search for the way on runs once more and cannot recurse
            // again.
            hasSavedThisEnd_ = true;
            return PlanEndScreenTap(scene);
        }
    }
    // No end screen to press: go on the way its buttons would.
    if (endFrames_ > kEndScreenWaitFrames + 120 && gm) {
        gm->GoToNextLevel();
        endFrames_ = 0;
        QueueIdle(5);
        return true;
    }
    return false;
}

}  // namespace game
