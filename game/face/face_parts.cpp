// FaceParts: registration, activation and put-back, the flight and fixing.
#include "game/face/face_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/math_util.h"
#include "engine/math/portable_math.h"
#include "engine/scene/scene.h"
#include "game/aim/slingshot_controller.h"
#include "game/core/optional_manager.h"
#include "game/core/transform_extension.h"
#include "game/effects/material_util.h"
#include "game/face/face_parts_controller.h"
#include "game/face/parts_attach.h"
#include "game/face/transform_direction.h"
#include "game/judge/answer_lines_controller.h"
#include "game/judge/judge_manager.h"

namespace game {

using engine::Vec3;

void FaceParts::OnCreated() {
    StoreCorrectPosition();
    AddToList();
}

void FaceParts::BeforeFirstFrame() {
    Owner().SetActive(false);
}

void FaceParts::EveryFrame() {
    if (status == PartsStatus::Shoot) Shoot();
}

void FaceParts::AfterEveryFrame() {
    FollowTurningFace();
}

// The mesh starts at its right place on the face, and that world position becomes the answer. It
// has to be read before the mesh is moved to the origin. The other values are the rest pose:
// Inactivate restores the forward, StopMeshRotation the mesh angles.
void FaceParts::StoreCorrectPosition() {
    engine::SceneObject* m = mesh.Get();
    if (!m) return;
    correctPosition = m->GetTransform().Position();
    m->GetTransform().SetPosition(Vec3::Zero());
    _defaultForward = GetTransform().Forward();
    _meshDefaultRotation = m->GetTransform().Rotation();
    _meshDefaultEulerAngles = m->GetTransform().LocalEulerAngles();
}

void FaceParts::AddToList() {
    if (FacePartsController* controller = FacePartsController::Instance())
        partsIndex = controller->AddToList(partsType, *this);
}

std::optional<Vec3> FaceParts::FaceCenter() const {
    if (const engine::Collider* f = _face.Get()) return f->GetTransform().Position();
    return std::nullopt;
}

engine::SceneObject* FaceParts::FaceCarrier() const {
    const engine::Collider* f = _face.Get();
    return f ? f->Owner().Parent() : nullptr;
}

void FaceParts::Activate(engine::Collider* face, bool isIncorrect) {
    if (!face) return;
    engine::SceneObject* m = mesh.Get();
    // _face is still empty on the first activation and is not cleared afterwards, so this turn is
    // added once, however often the part is picked and put back.
    if (!_face && m) {
        // Turn the model towards its side of the face until the first aim move.
        Vec3 n = (correctPosition - face->GetTransform().Position()).Normalized();
        // The sideways share of the direction becomes a yaw: n.x of 0.5 adds 30 degrees, and -0.5
        // takes 30 away. The clamp keeps a rounding error just past 1 out of Asin, which has no
        // result there.
        SetLocalEulerAngleY(
            m->GetTransform(),
            m->GetTransform().LocalEulerAngles().y +
                engine::portable::Asin(engine::Clamp(n.x, -1.0f, 1.0f)) * engine::kRad2Deg);
    }
    // Set before CloneParts, which reads _face both for the clone's parent and for the surface to
    // attach to.
    _face = face;
    isIncorrectParts = isIncorrect;
    // A fresh aim starts neutral, so the first move into range shows the correct colour.
    isAtCorrectPosition = false;
    CloneParts();
    Vec3 facePosition = face->GetTransform().Position();
    if (PartsInput* input = _cloneInput.Get()) {
        input->Activate(facePosition);
        input->CalcCorrectAngleWithDefaultDirection(correctPosition - facePosition);
        // Show the aim of no drag, straight ahead, which is also what a release without
        // a drag is judged at: the landing the player sees is the one that is scored,
        // and the first move of a pull starts from there instead of jumping.
        input->ResetRotate();
        // CloneParts attached the clone before its input was activated and reset, so it is
        // attached again from the neutral aim.
        if (auto* attach = _clone->GetComponent<PartsAttach>()) attach->SetAndAttachFace(face);
        _movedListener = input->OnTouchMoved.Add(*this, [this] { Input_OnTouchMoved(); });
        _endedListener = input->OnTouchEnded.Add(*this, [this] { Input_OnTouchEnded(); });
    }
    Owner().SetActive(true);
    ShowOrbit();
}

// Undoes Activate for a part put back without a shot. The listeners come off while the clone's
// input still exists, and _face is kept, which marks the part as activated before.
void FaceParts::Inactivate() {
    HideOrbit();
    if (PartsInput* input = _cloneInput.Get()) {
        input->Inactivate();
        input->ResetRotate();
        input->OnTouchMoved.Remove(_movedListener);
        input->OnTouchEnded.Remove(_endedListener);
    }
    DestroyClone();
    Owner().SetActive(false);
    SetForward(GetTransform(), _defaultForward);
    _parabola.reset();
}

void FaceParts::CloneParts() {
    // A clone that is still there is kept, so repeated calls do not stack up copies.
    if (_clone) return;
    engine::Scene* scene = GetScene();
    if (!scene) return;
    // On the head the clone turns with it, as the part will once it sticks there.
    engine::SceneObject* carrier = FaceCarrier();
    engine::SceneObject& clone = scene->CreateObject("Clone " + FacePartsTypeName(partsType),
                                                     carrier ? carrier : Owner().Parent());
    clone.GetTransform().SetPosition(GetTransform().Position());
    _clone = &clone;
    _cloneInput = &clone.AddComponent<PartsInput>();
    _cloneInput->SetAimFrame(carrier);
    clone.AddComponent<PartsAttach>().SetAndAttachFace(_face.Get());
    if (engine::SceneObject* m = mesh.Get()) {
        engine::SceneObject& copy = scene->Instantiate(*m, &clone);
        // Local values are copied, so the model sits under the clone just as the mesh sits under
        // the part.
        CopyLocallyFrom(copy.GetTransform(), m->GetTransform());
        copy.SetActive(true);
        MaterialUtil::ChangeMaterialTransparent(copy);
    }
    clone.SetActive(true);
}

// The references are emptied before the object is destroyed, so later code finds no clone.
// StartShoot relies on this to ignore a second release.
void FaceParts::DestroyClone() {
    engine::SceneObject* clone = _clone.Get();
    if (!clone) return;
    _cloneInput = nullptr;
    _clone = nullptr;
    if (engine::Scene* scene = GetScene()) scene->Destroy(*clone);
}

void FaceParts::Input_OnTouchMoved() {
    CheckRealtimeJudgement();
    UpdateOrbit();
}

// Colours change on crossing the edge of the range, not on every move: isAtCorrectPosition
// remembers the last side. A part whose type is already on the face is skipped and keeps its
// incorrect colour.
void FaceParts::CheckRealtimeJudgement() {
    PartsInput* input = _cloneInput.Get();
    if (isIncorrectParts || !input) return;
    bool inRange = input->JudgeIsCorrectPosition();
    if (isAtCorrectPosition && !inRange) {
        isAtCorrectPosition = false;
        SetOrbitAndAnswerClearColor();
    } else if (!isAtCorrectPosition && inRange) {
        isAtCorrectPosition = true;
        SetOrbitAndAnswerCorrectColor();
    }
}

void FaceParts::SetOrbitAndAnswerCorrectColor() {
    if (SlingshotController* sling = SlingshotController::Instance()) sling->SetCorrectColor();
    if (auto* lines = OptionalManager<AnswerLinesController>())
        lines->SetCorrectColorToAnswer(partsType);
}

void FaceParts::SetOrbitAndAnswerClearColor() {
    if (SlingshotController* sling = SlingshotController::Instance()) sling->ResetColor();
    if (auto* lines = OptionalManager<AnswerLinesController>())
        lines->ResetColorOfAnswer(partsType);
}

// Freezes the shot. The landing pose and the angles to be judged come from the clone and its
// input, so all of them are read before DestroyClone. From here on, EveryFrame moves the part
// through Shoot until the flight time is up.
void FaceParts::StartShoot() {
    engine::SceneObject* clone = _clone.Get();
    if (!clone) return;
    HideOrbit();
    _startShootPosition = GetTransform().Position();
    _startShootForward = GetTransform().Forward();
    _endShootPosition = clone->GetTransform().Position();
    _endShootForward = clone->GetTransform().Forward();
    if (const engine::SceneObject* carrier = FaceCarrier()) {
        const engine::Transform& frame = carrier->GetTransform();
        _endShootLocalPosition = frame.ToLocal(_endShootPosition);
        _endShootLocalForward = frame.DirectionToLocal(_endShootForward);
    }
    if (PartsInput* input = _cloneInput.Get()) rotationAngles = input->GetRotationAngles();
    status = PartsStatus::Shoot;
    _shootTimer = 0.0f;
    DestroyClone();
    RotateMeshAround();
}

// Moves along the straight line from start to landing and adds the parabola's height at that point
// along _slingDir. After 0.07 s of the 0.35 s, t is 0.2, a fifth of the way. A frame that
// overshoots, say to 0.36 s, is cut back to 0.35 so that t ends at exactly 1, and the landing
// follows in the same frame.
void FaceParts::Shoot() {
    engine::Scene* scene = GetScene();
    float dt = scene ? scene->Clock().deltaTime : 0.0f;
    _shootTimer += dt;
    bool over = _shootTimer >= FACE_PARTS_SHOOT_TIME;
    if (over) _shootTimer = FACE_PARTS_SHOOT_TIME;
    float t = engine::Clamp01(_shootTimer / FACE_PARTS_SHOOT_TIME);
    Vec3 p = _startShootPosition + (_endShootPosition - _startShootPosition) * t;
    float k = _parabola ? _parabola->HeightAbove(p) : 0.0f;
    GetTransform().SetPosition(p + _slingDir * k);
    SetForward(GetTransform(), _startShootForward + (_endShootForward - _startShootForward) * t);
    if (over) EndShoot();
}

// The status check lets a flight end once. The flight aimed at the world point taken at release;
// here the point is worked out again from the carrier's frame, so a head that turned meanwhile
// gets the part at the same spot on its surface. Without a carrier the world pose from the release
// stands.
void FaceParts::EndShoot() {
    if (status != PartsStatus::Shoot) return;
    if (const engine::SceneObject* carrier = FaceCarrier()) {
        const engine::Transform& frame = carrier->GetTransform();
        _endShootPosition = frame.ToWorld(_endShootLocalPosition);
        _endShootForward = frame.DirectionToWorld(_endShootLocalForward);
    }
    GetTransform().SetPosition(_endShootPosition);
    SetForward(GetTransform(), _endShootForward);
    StopMeshRotation();
    FixOnFace();
}

void FaceParts::RotateMeshAround() {
    engine::SceneObject* m = mesh.Get();
    engine::Scene* scene = GetScene();
    if (!m || !scene) return;
    // The axis is square to both the sling and the pull, so the part tumbles along its line of
    // flight. With the starting values, up (0, 1, 0) and pull (0, 0, -1), it is (-1, 0, 0). The
    // full turn lasts as long as the flight.
    Vec3 axis = Vec3::Cross(_slingDir, _pullDir).Normalized();
    scene->Tweens().RotateAround(*m, axis, 360.0f, FACE_PARTS_SHOOT_TIME);
}

void FaceParts::StopMeshRotation() {
    engine::SceneObject* m = mesh.Get();
    if (!m) return;
    // Cancelled first, or a tween still running could write over the restored angles. These are
    // the angles from creation, without the yaw that Activate added.
    if (engine::Scene* scene = GetScene()) scene->Tweens().CancelAllOf(*m);
    m->GetTransform().SetLocalEulerAngles(_meshDefaultEulerAngles);
}

// The order matters. Fixed is set first, so the controller no longer sees a part in flight. The
// judge scores the angles before the controller is told, because the controller may find the face
// complete and ask for the stars at once. Listeners such as the eye's wink hear of it last.
void FaceParts::FixOnFace() {
    engine::Collider* face = _face.Get();
    if (!face || status == PartsStatus::Fixed) return;
    status = PartsStatus::Fixed;
    GetTransform().SetParent(face->GetTransform().Parent(), true);
    if (JudgeManager* judge = JudgeManager::Instance())
        judge->CheckScore(partsType, rotationAngles);
    if (FacePartsController* controller = FacePartsController::Instance())
        controller->RemoveCurrentPartsFromMovableList(partsType, partsIndex);
    OnFixedOnFace.Raise();
}

void FaceParts::Reflect(engine::FieldVisitor& v) {
    v.Enum("partsType", partsType, kFacePartsTypeNames);
    v.Field("mesh", mesh);
}

}  // namespace game
