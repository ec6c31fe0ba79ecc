// FaceParts: the aiming preview (orbit dots, arrow, aim marker) and the pulled-back model.
#include <cmath>

#include "engine/math/math_util.h"
#include "game/aim/slingshot_controller.h"
#include "game/face/face_parts.h"
#include "game/face/trajectory.h"

namespace game {

using engine::Vec3;

void FaceParts::ShowOrbit() {
    engine::SceneObject* clone = _clone.Get();
    if (!clone) return;
    const std::vector<Vec3>& points = ConstructOrbitPoints();
    Vec3 aim = clone->GetTransform().Position();
    if (SlingshotController* sling = SlingshotController::Instance()) {
        sling->SetOrbitPoints(points);
        sling->SetAimPosition(aim);
        sling->StartAim();
    }
    _lastAimPosition = aim;
    _lastCarrierRotation = CarrierRotation();
}

void FaceParts::HideOrbit() {
    if (SlingshotController* sling = SlingshotController::Instance()) sling->EndAim();
    _lastAimPosition = Vec3::Zero();
    if (engine::SceneObject* m = mesh.Get()) {
        m->GetTransform().SetLocalPosition(Vec3::Zero());
        m->GetTransform().SetLocalEulerAngles(_meshDefaultEulerAngles);
    }
}

void FaceParts::UpdateOrbit() {
    engine::SceneObject* clone = _clone.Get();
    if (!clone) return;
    Vec3 aim = clone->GetTransform().Position();
    if (aim == _lastAimPosition) return;  // a move that left the clone in place
    const std::vector<Vec3>& points = ConstructOrbitPoints();
    if (SlingshotController* sling = SlingshotController::Instance()) {
        sling->SetOrbitPoints(points);
        sling->SetAimPosition(aim);
    }
    _lastAimPosition = aim;
    _lastCarrierRotation = CarrierRotation();
    if (engine::SceneObject* m = mesh.Get()) {
        // Hang the model back from the sling, turned about the vertical to face the shot.
        m->GetTransform().SetLocalPosition(_pullDir * FACE_PARTS_PULL_DISTANCE);
        engine::Quat turn =
            engine::Quat::TurnBetween(Vec3::Back(), Vec3(_pullDir.x, 0.0f, _pullDir.z));
        m->GetTransform().SetRotation(turn * _meshDefaultRotation);
    }
}

// The clone rides on the head: when the head itself turns (easing back after a part
// change, or turned by the same drag after the aim was set) the dots and the marker
// follow the clone. Nothing else moves them between aiming moves, so a resting finger
// leaves them still. The arrow and the pulled-back model wait for the next aim move.
void FaceParts::FollowTurningFace() {
    engine::SceneObject* clone = _clone.Get();
    if (status != PartsStatus::Aim || !clone) return;
    const engine::Quat turn = CarrierRotation();
    const engine::Quat& last = _lastCarrierRotation;
    if (turn.x == last.x && turn.y == last.y && turn.z == last.z && turn.w == last.w) return;
    _lastCarrierRotation = turn;
    Vec3 aim = clone->GetTransform().Position();
    if (!_parabola) _parabola.emplace();
    TrajectoryResult r = Trajectory::Construct(GetTransform().Position(), aim, FaceCenter(),
                                               *_parabola, ArcCeilingNow());
    _slingDir = r.slingDir;
    _slingLength = r.slingLength;
    _pullDir = r.pullDir;
    _orbitPoints.assign(r.orbitPoints.begin(), r.orbitPoints.end());
    if (SlingshotController* sling = SlingshotController::Instance()) {
        sling->SetOrbitPoints(_orbitPoints);
        sling->SetAimPosition(aim);
    }
    _lastAimPosition = aim;
}

std::optional<ArcCeiling> FaceParts::ArcCeilingNow() const {
    const SlingshotController* sling = SlingshotController::Instance();
    const auto c = sling ? sling->ArcCeiling() : std::nullopt;
    if (!c) return std::nullopt;
    return ArcCeiling{c->point, c->normal, c->margin};
}

engine::Quat FaceParts::CarrierRotation() const {
    const engine::SceneObject* carrier = FaceCarrier();
    return carrier ? carrier->GetTransform().Rotation() : engine::Quat{};
}

const std::vector<Vec3>& FaceParts::ConstructOrbitPoints() {
    Vec3 from = GetTransform().Position();
    Vec3 to = _clone ? _clone->GetTransform().Position() : from;
    if (!_parabola) _parabola.emplace();
    TrajectoryResult r = Trajectory::Construct(from, to, FaceCenter(), *_parabola, ArcCeilingNow());
    _slingDir = r.slingDir;
    _slingLength = r.slingLength;
    _pullDir = r.pullDir;
    if (SlingshotController* sling = SlingshotController::Instance())
        sling->ExpandAndRotateArrow(_slingLength, r.arrowAngleZ, r.arrowAngleX);
    _orbitPoints.assign(r.orbitPoints.begin(), r.orbitPoints.end());
    return _orbitPoints;
}

}  // namespace game
