/*
 * Passes the aiming calls on to three scene visuals and tests each reference first, so a missing
 * one does not stop the others. Colour changes go to all three, while orbit points, arrow pose and
 * marker position each reach one. ArcCeiling works the other way and gives an answer: it carries
 * the lower edge of a UI bar through screen pixels into a plane in the 3D world, computed afresh
 * on each call.
 */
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

std::optional<SlingshotController::Ceiling> SlingshotController::ArcCeiling() const {
    const engine::UiRect* bar = ceilingBar.Get();
    const engine::Camera* ui = uiCamera.Get();
    const engine::Camera* world = worldCamera.Get();
    // A hidden bar counts as no bar, so the arc is unlimited while the bar is switched off.
    if (!bar || !ui || !world || !bar->Owner().ActiveInHierarchy()) return std::nullopt;
    const auto r = bar->GetWorldRect();
    const engine::Vec3 edge = ui->ToScreen({r.x, r.y, 0.0f});
    const engine::Ray left = world->RayThroughScreen({0.0f, edge.y});
    // Two rays at the same screen height span the plane, so only the height matters and the second
    // x just has to differ from 0.
    const engine::Ray right = world->RayThroughScreen({edge.x + r.width + 1.0f, edge.y});
    engine::Vec3 normal = engine::Vec3::Cross(right.direction, left.direction).Normalized();
    // Parallel rays have a zero cross product and so span no plane.
    if (normal == engine::Vec3::Zero()) return std::nullopt;
    // The sign of the cross product depends on the order of the rays, so the normal is turned to
    // point up.
    if (normal.y < 0.0f) normal = -normal;
    return Ceiling{world->GetTransform().Position(), normal, ceilingMargin};
}

void SlingshotController::Reflect(engine::FieldVisitor& v) {
    v.Field("orbit", orbit);
    v.Field("arrow", arrow);
    v.Field("aim", aim);
    v.Field("ceilingBar", ceilingBar);
    v.Field("uiCamera", uiCamera);
    v.Field("worldCamera", worldCamera);
    v.Field("ceilingMargin", ceilingMargin);
}

}  // namespace game
