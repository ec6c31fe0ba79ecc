/*
 * Turns lip requests into smooth weight changes on the lip mesh. A landed part arms `_smile` and
 * starts a raise; the frame update moves the weight, and on arrival at Up an armed smile is held
 * before `ReturnLip` starts the way back. The end of the game cancels that hold, then raises or
 * lowers the lips for good.
 */
#include "game/face/mouth.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "game/core/optional_manager.h"
#include "game/face/expression_motion.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"

namespace game {

void Mouth::OnCreated() {
    if (FaceParts* parts = GetComponent<FaceParts>()) {
        parts->SubscribeOnFixedOnFace(*this, [this] { FaceParts_OnFixedOnFace(); });
    } else {
        engine::Log::Warning(fmt::format(
            "Mouth on '{}': no FaceParts on the object, so it will not smile when fixed.",
            Owner().Name()));
    }
}

void Mouth::BeforeFirstFrame() {
    if (FacePartsController* controller = OptionalManager<FacePartsController>())
        controller->SubscribeOnGameEnded(*this, [this](bool success) { Game_OnEnded(success); });
}

void Mouth::AfterEveryFrame() {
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
    // Arming is what tells this raise from a plain `RaiseLip`, whose lips stay up once they
    // arrive.
    _smile.Arm();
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
    // The result's look is final: a smile under way must not return the lips after it.
    _smile.Cancel();
    if (success) {
        RaiseLip();
    } else {
        LowerLip();
    }
}

void Mouth::UpdateLipBlendShape() {
    using S = LipShapeStatus;
    // Each row gives a moving status its direction, its target weight and the status to rest in.
    // At 150 per second, a raise from 0 to 100 takes about 0.67 s.
    static constexpr ExpressionLeg<S> kLegs[] = {
        {S::Raising, WeightMove::Rise, kUpWeight, S::Up},
        {S::Returning, WeightMove::Fall, kFlatWeight, S::Flat},
        {S::Lowering, WeightMove::Fall, kDownWeight, S::Down},
    };
    engine::SkinnedMeshRenderer* mesh = lip.Get();
    if (!mesh) return;
    if (StepBlendShape<S>(*this, *mesh, kLipSpeed, _lipStatus, _lipSmileRatio, kLegs) ==
        ExpressionStep::Arrived)
        EndLipBlendShapeAnimation();
}

void Mouth::EndLipBlendShapeAnimation() {
    // Arrivals at Flat and Down end here with nothing to follow.
    if (_lipStatus == LipShapeStatus::Up)
        _smile.HoldIfArmed(*this, kSmileHoldSeconds, &Mouth::ReturnLip);
}

void Mouth::Reflect(engine::FieldVisitor& v) {
    v.Field("lip", lip);
}

}  // namespace game
