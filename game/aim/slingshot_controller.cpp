#include "game/aim/slingshot_controller.h"

namespace game {

void SlingshotController::Init() {
    SingletonComponent::Init();
}

void SlingshotController::StartAim() {
    if (ShootOrbit* o = orbit.Get()) o->ShowOrbit();
    if (ShootArrow* a = arrow.Get()) {
        a->Expand(1.0f);
        a->Rotate(0.0f, 0.0f);
        a->Owner().SetActive(true);
    }
    if (ShootAim* m = aim.Get()) {
        m->ScaleUpAndDownAnimation();
        m->Owner().SetActive(true);
    }
}

void SlingshotController::EndAim() {
    if (ShootOrbit* o = orbit.Get()) o->HideOrbit();
    if (ShootArrow* a = arrow.Get()) a->Owner().SetActive(false);
    if (ShootAim* m = aim.Get()) {
        m->Owner().SetActive(false);
        m->StopScale();
    }
}

void SlingshotController::ResetColor() {
    if (ShootOrbit* o = orbit.Get()) o->ResetColor();
    if (ShootArrow* a = arrow.Get()) a->ResetColor();
    if (ShootAim* m = aim.Get()) m->ResetColor();
}

void SlingshotController::SetCorrectColor() {
    if (ShootOrbit* o = orbit.Get()) o->SetCorrectColor();
    if (ShootArrow* a = arrow.Get()) a->SetCorrectColor();
    if (ShootAim* m = aim.Get()) m->SetCorrectColor();
}

void SlingshotController::SetIncorrectColor() {
    if (ShootOrbit* o = orbit.Get()) o->SetIncorrectColor();
    if (ShootArrow* a = arrow.Get()) a->SetIncorrectColor();
    if (ShootAim* m = aim.Get()) m->SetIncorrectColor();
}

void SlingshotController::SetOrbitPoints(std::span<const engine::Vec3> positions) {
    if (ShootOrbit* o = orbit.Get()) o->SetOrbit(positions);
}

void SlingshotController::ExpandAndRotateArrow(float scaleY, float angleZ, float angleX) {
    if (ShootArrow* a = arrow.Get()) {
        a->Expand(scaleY);
        a->Rotate(angleZ, angleX);
    }
}

void SlingshotController::SetAimPosition(engine::Vec3 position) {
    if (ShootAim* m = aim.Get()) m->GetTransform().SetPosition(position);
}

void SlingshotController::Reflect(engine::FieldVisitor& v) {
    v.Field("orbit", orbit);
    v.Field("arrow", arrow);
    v.Field("aim", aim);
}

}  // namespace game
