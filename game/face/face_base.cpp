/*
 * Links the game's end to one EndTurn: the result picks the target angles and starts the turn, and
 * the frame step advances it by the scene clock's delta time.
 */
#include "game/face/face_base.h"

#include "engine/scene/scene.h"
#include "game/flow/game_manager.h"

namespace game {

void FaceBase::BeforeFirstFrame() {
    if (GameManager* gm = GameManager::Instance())
        gm->SubscribeOnGameEnded(*this, [this](bool success) { EndGame(success); });
}

void FaceBase::EveryFrame() {
    if (engine::Scene* s = GetScene()) _turn.Rotate(GetTransform(), s->Clock().deltaTime);
}

void FaceBase::EndGame(bool success) {
    _turn.StartRotate(GetTransform(), success ? kSuccessAngles : kFailAngles);
}

void FaceBase::Reflect(engine::FieldVisitor& v) {
    v.Field("surfaceCollider", surfaceCollider);
}

}  // namespace game
