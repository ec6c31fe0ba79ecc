#include "game/feel/haptic_cues.h"

#include "engine/scene/scene.h"
#include "game/core/optional_manager.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"

namespace game {

void HapticCues::BeforeFirstFrame() {
    if (GameManager* gm = OptionalManager<GameManager>())
        gm->SubscribeOnGameEnded(*this, [this](bool success) { Game_OnEnded(success); });
    _watch.Follow(*this, [this](FaceParts& part) { FaceParts_OnFixedOnFace(part); });
}

void HapticCues::EveryFrame() {
    _watch.Follow(*this, [this](FaceParts& part) { FaceParts_OnFixedOnFace(part); });
}

// The last landing ends the level before its part reports it: a lost level has had
// its long buzz by then, and a short one would cut it off.
void HapticCues::FaceParts_OnFixedOnFace(FaceParts& part) {
    if (part.isIncorrectParts && !_hasToldLoss) {
        _hasToldLoss = true;
        Buzz(lossMilliseconds);
        return;
    }
    if (_hasEndedLost) return;
    Buzz(landingMilliseconds);
}

void HapticCues::Game_OnEnded(bool success) {
    if (success) return;
    _hasEndedLost = true;
    if (_hasToldLoss) return;
    _hasToldLoss = true;
    Buzz(lossMilliseconds);
}

void HapticCues::Reflect(engine::FieldVisitor& v) {
    v.Field("landingMilliseconds", landingMilliseconds);
    v.Field("lossMilliseconds", lossMilliseconds);
}

void HapticCues::Buzz(int milliseconds) {
    if (!UserData::SettingSound()) return;
    engine::Scene* scene = GetScene();
    engine::Haptics* haptics = scene ? scene->GetService<engine::Haptics>() : nullptr;
    if (haptics) haptics->Vibrate(milliseconds);
}

}  // namespace game
