/*
 * Turns changes in play into named sound effects. The level's result arrives as an event, while
 * the part's status and the lit stars are polled every frame and compared with remembered values.
 * Each cue goes through Ring, which stays silent for an empty name or a scene with no
 * SoundManager.
 */
#include "game/audio/game_sound_cues.h"

#include "game/audio/sound_manager.h"
#include "game/core/optional_manager.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/judge/progressbar.h"
#include "game/judge/score_manager.h"

namespace game {

void GameSoundCues::BeforeFirstFrame() {
    if (GameManager* gm = OptionalManager<GameManager>())
        gm->SubscribeOnGameEnded(*this, [this](bool success) { Game_OnEnded(success); });
}

void GameSoundCues::EveryFrame() {
    WatchActivePart();
    WatchStars();
}

void GameSoundCues::Game_OnEnded(bool success) {
    Ring(success ? successSound : failSound);
}

void GameSoundCues::WatchActivePart() {
    // The part we watch first: it may have just been fixed and left the active slot.
    if (FaceParts* part = _watched.Get(); part && part->status != _watchedStatus) {
        if (part->status == PartsStatus::Shoot) Ring(shootSound);
        if (part->status == PartsStatus::Fixed) Ring(stickSound);
        _watchedStatus = part->status;
    }
    FacePartsController* controller = OptionalManager<FacePartsController>();
    // With no active part the old one stays watched, so a shot still in flight can ring when it
    // sticks.
    if (!controller || controller->ActiveIndex() < 0) return;
    const auto index = static_cast<size_t>(controller->ActiveIndex());
    if (index >= controller->partsList.size()) return;
    FaceParts* active = controller->partsList[index].Get();
    if (!active || active == _watched.Get()) return;
    _watched = active;
    // The current status is the baseline, so a newly active part is silent until its status
    // changes.
    _watchedStatus = active->status;
}

// Stars lit within one frame share a ring: from 0 to 2 at the default step plays once, at pitch
// 1.24.
void GameSoundCues::WatchStars() {
    ScoreManager* score = OptionalManager<ScoreManager>();
    const Progressbar* bar = score ? score->progressbar.Get() : nullptr;
    if (!bar) return;
    const int lit = bar->LitStarCount();
    // A pitch of exactly 1 would keep the last one, so every star names its own.
    if (lit > _litStars) Ring(starSound, 1.0f + starPitchStep * static_cast<float>(lit));
    // Stored when the count falls too, so a star lit again rings again.
    _litStars = lit;
}

void GameSoundCues::Ring(const std::string& name, float pitch) {
    if (name.empty()) return;
    if (SoundManager* se = OptionalManager<SoundManager>()) se->RingSoundEffect(name, true, pitch);
}

void GameSoundCues::Reflect(engine::FieldVisitor& v) {
    v.Field("shootSound", shootSound);
    v.Field("stickSound", stickSound);
    v.Field("starSound", starSound);
    v.Field("successSound", successSound);
    v.Field("failSound", failSound);
    v.Field("starPitchStep", starPitchStep);
}

}  // namespace game
