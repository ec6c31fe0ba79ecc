/*
 * Drives one eyelid as a small state machine. Requests put _eyelidStatus into a moving state, the
 * frame step brings it to a resting one when the weight arrives, and arrival at Close starts the
 * hold of an armed wink, which ends in OpenEyelid. Two events make the requests: the part landing
 * on the face winks, and the end of the game closes the left lid or spreads the lid.
 */
#include "game/face/eye.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "game/core/optional_manager.h"
#include "game/face/expression_motion.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"

namespace game {

void Eye::OnCreated() {
    if (FaceParts* parts = GetComponent<FaceParts>()) {
        parts->SubscribeOnFixedOnFace(*this, [this] { FaceParts_OnFixedOnFace(); });
    } else {
        engine::Log::Warning(
            fmt::format("Eye on '{}': no FaceParts on the object, so it will not wink when fixed.",
                        Owner().Name()));
    }
}

void Eye::BeforeFirstFrame() {
    // Read once and written back by LookAtCamera after every frame, so the ball does not turn with
    // its parents.
    if (engine::SceneObject* ball = eyeball.Get())
        _eyeballAngles = ball->GetTransform().EulerAngles();
    if (FacePartsController* controller = OptionalManager<FacePartsController>())
        controller->SubscribeOnGameEnded(*this, [this](bool success) { Game_OnEnded(success); });
}

void Eye::AfterEveryFrame() {
    LookAtCamera();
    UpdateEyelidBlendShape();
}

void Eye::CloseEyelid() {
    if (!eyelid || _eyelidStatus == EyelidShapeStatus::Close) return;
    _eyelidStatus = EyelidShapeStatus::Closing;
}

void Eye::OpenEyelid() {
    if (!eyelid || _eyelidStatus == EyelidShapeStatus::Open) return;
    _eyelidStatus = EyelidShapeStatus::Opening;
}

void Eye::WinkEyelid() {
    if (!eyelid) return;
    // The lid takes several frames to close, so the wish to reopen is kept in _wink until
    // EndEyelidBlendShapeAnimation finds it on arrival.
    _wink.Arm();
    CloseEyelid();
}

void Eye::SpreadEyelid() {
    if (!eyelid || _eyelidStatus == EyelidShapeStatus::Spread) return;
    _eyelidStatus = EyelidShapeStatus::Spreading;
}

void Eye::FaceParts_OnFixedOnFace() {
    WinkEyelid();
}

void Eye::Game_OnEnded(bool success) {
    if (!success) {
        // A failed face's wide eyes are final: a wink under way must not reopen them.
        _wink.Cancel();
        SpreadEyelid();
    } else if (isLeft) {
        // The right eye stays open: a wink at the player. A wink already under way
        // goes on, so the lid opens again half a second after it has closed.
        CloseEyelid();
    }
}

void Eye::LookAtCamera() {
    if (engine::SceneObject* ball = eyeball.Get())
        ball->GetTransform().SetEulerAngles(_eyeballAngles);
}

void Eye::UpdateEyelidBlendShape() {
    using S = EyelidShapeStatus;
    // Each row gives a moving status, the direction, the target weight and the status on arrival.
    // At 150 per second, closing from 0 to 100 takes about 0.67 s. Resting statuses have no row,
    // so a lid at rest stays put.
    static constexpr ExpressionLeg<S> kLegs[] = {
        {S::Closing, WeightMove::Rise, kClosedWeight, S::Close},
        {S::Opening, WeightMove::Fall, kOpenWeight, S::Open},
        {S::Spreading, WeightMove::Fall, kSpreadWeight, S::Spread},
    };
    engine::SkinnedMeshRenderer* lid = eyelid.Get();
    if (!lid) return;
    if (StepBlendShape<S>(*this, *lid, kEyelidSpeed, _eyelidStatus, _eyelidCloseRatio, kLegs) ==
        ExpressionStep::Arrived)
        EndEyelidBlendShapeAnimation();
}

void Eye::EndEyelidBlendShapeAnimation() {
    if (_eyelidStatus == EyelidShapeStatus::Close)
        _wink.HoldIfArmed(*this, kWinkHoldSeconds, &Eye::OpenEyelid);
}

void Eye::Reflect(engine::FieldVisitor& v) {
    v.Field("eyeball", eyeball);
    v.Field("eyelid", eyelid);
    v.Field("isLeft", isLeft);
}

}  // namespace game
