#include "game/face/mouth.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/optional_manager.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"

namespace game {

void Mouth::Awake() {
    if (FaceParts* parts = GetComponent<FaceParts>()) {
        parts->SubscribeOnFixedOnFace(*this, [this] { FaceParts_OnFixedOnFace(); });
    } else {
        engine::Log::Warning(fmt::format(
            "Mouth on '{}': no FaceParts on the object, so it will not smile when fixed.",
            Owner().Name()));
    }
}

void Mouth::Start() {
    if (FacePartsController* controller = OptionalManager<FacePartsController>())
        controller->SubscribeOnGameEnded(*this, [this](bool success) { Game_OnEnded(success); });
}

void Mouth::LateUpdate() {
    UpdateLipBlendShape();
}

void Mouth::RaiseLip() {
    if (!lip || _lipStatus == LipShapeStatus::Up) return;
    _lipStatus = LipShapeStatus::Raising;
}

void Mouth::ReturnLip() {
    if (!lip || _lipStatus == LipShapeStatus::Flat) return;
    _lipStatus = LipShapeStatus::Returning;
}

void Mouth::RaiseAndReturnLip() {
    if (!lip) return;
    _lipAnimScheduled = true;
    RaiseLip();
}

void Mouth::LowerLip() {
    if (!lip || _lipStatus == LipShapeStatus::Down) return;
    _lipStatus = LipShapeStatus::Lowering;
}

void Mouth::FaceParts_OnFixedOnFace() {
    RaiseAndReturnLip();
}

void Mouth::Game_OnEnded(bool success) {
    CancelSmile();
    if (success) {
        RaiseLip();
    } else {
        LowerLip();
    }
}

void Mouth::UpdateLipBlendShape() {
    engine::SkinnedMeshRenderer* mesh = lip.Get();
    if (!mesh) return;
    engine::Scene* scene = GetScene();
    const float step = kLipSpeed * (scene ? scene->Clock().deltaTime : 0.0f);
    bool hasEnded = false;
    switch (_lipStatus) {
        case LipShapeStatus::Raising:
            _lipSmileRatio += step;
            if (_lipSmileRatio >= kUpWeight) {
                _lipSmileRatio = kUpWeight;
                _lipStatus = LipShapeStatus::Up;
                hasEnded = true;
            }
            break;
        case LipShapeStatus::Returning:
            _lipSmileRatio -= step;
            if (_lipSmileRatio <= kFlatWeight) {
                _lipSmileRatio = kFlatWeight;
                _lipStatus = LipShapeStatus::Flat;
                hasEnded = true;
            }
            break;
        case LipShapeStatus::Lowering:
            _lipSmileRatio -= step;
            if (_lipSmileRatio <= kDownWeight) {
                _lipSmileRatio = kDownWeight;
                _lipStatus = LipShapeStatus::Down;
                hasEnded = true;
            }
            break;
        default:
            return;  // resting: a weight set elsewhere stays
    }
    if (hasEnded) EndLipBlendShapeAnimation();
    mesh->SetBlendShapeWeight(0, _lipSmileRatio);
}

void Mouth::EndLipBlendShapeAnimation() {
    if (_lipStatus != LipShapeStatus::Up || !_lipAnimScheduled) return;
    _lipAnimScheduled = false;
    engine::Scene* scene = GetScene();
    if (!scene) return;
    _returnTween = scene->Tweens()
                       .Sequence(Owner())
                       .AppendInterval(kSmileHoldSeconds)
                       .AppendCallback([self = engine::Ref<Mouth>(this)] {
                           // The component may go while its object (the tween's target) stays.
                           if (Mouth* mouth = self.Get()) mouth->ReturnLip();
                       });
}

void Mouth::CancelSmile() {
    // The result's look is final: a smile under way must not return the lips after it.
    _lipAnimScheduled = false;
    _returnTween.Kill();
}

void Mouth::Reflect(engine::FieldVisitor& v) {
    v.Field("lip", lip);
}

}  // namespace game
