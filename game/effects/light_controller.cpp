/*
 * Picks one of two goal poses when the game-ended event arrives; the per-frame step then carries
 * the turn out, so without a manager to subscribe to the light stays put.
 */
#include "game/effects/light_controller.h"

#include "engine/scene/scene.h"
#include "game/flow/game_manager.h"

namespace game {

void LightController::BeforeFirstFrame() {
    if (GameManager* gm = GameManager::Instance())
        gm->SubscribeOnGameEnded(*this, [this](bool success) { EndGame(success); });
}

void LightController::EveryFrame() {
    if (engine::Scene* s = GetScene()) _turn.Rotate(GetTransform(), s->Clock().deltaTime);
}

void LightController::EndGame(bool success) {
    _turn.StartRotate(GetTransform(), success ? kSuccessAngles : kFailAngles);
}

}  // namespace game
