/*
 * Shows a path as a fixed number of dots, made by copying one segment object before the first
 * frame. SetOrbit then moves the dots, showing and hiding switches their common parent, and
 * colouring changes the one material they share. The span given to SetOrbit must hold exactly
 * ORBIT_POINTS_NUM world positions, or it is refused with a warning and the dots stay where they
 * are.
 */
#include "game/aim/shoot_orbit.h"

#include <string>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace game {

void ShootOrbit::BeforeFirstFrame() {
    InitPointObjects();
}

void ShootOrbit::OnDestroyed() {
    _mat.reset();
}

void ShootOrbit::SetOrbit(std::span<const engine::Vec3> positions) {
    if (positions.size() != static_cast<size_t>(Consts::ORBIT_POINTS_NUM)) {
        engine::Log::Warning("Orbit points length must be " +
                             std::to_string(Consts::ORBIT_POINTS_NUM));
        return;
    }
    SetPointsPosition(positions);
}

void ShootOrbit::ShowOrbit() {
    SetPointsVisible(true);
}

void ShootOrbit::HideOrbit() {
    SetPointsVisible(false);
}

void ShootOrbit::ResetColor() {
    SetPointsColor(engine::Color::White());
}

void ShootOrbit::SetCorrectColor() {
    SetPointsColor(Consts::ANSWER_LINE_COLOR_CORRECT);
}

void ShootOrbit::SetIncorrectColor() {
    SetPointsColor(Consts::ANSWER_LINE_COLOR_INCORRECT);
}

engine::SceneObject* ShootOrbit::PointObject(int index) const {
    if (index < 0 || index >= Consts::ORBIT_POINTS_NUM) return nullptr;
    return _pointObjects[static_cast<size_t>(index)].Get();
}

void ShootOrbit::Reflect(engine::FieldVisitor& v) {
    v.Field("segment", segment);
}

// The dots are made once, here, and afterwards only moved, shown and recoloured.
void ShootOrbit::InitPointObjects() {
    engine::SceneObject* first = segment.Get();
    engine::Scene* scene = GetScene();
    if (!first || !scene) return;
    // Copying a segment that holds this orbit would copy the orbit too, and each copy
    // would make its own dots: a scene file doing so would grow without end.
    for (const engine::SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (o == first) {
            engine::Log::Error("ShootOrbit on \"" + Owner().Name() +
                               "\": its segment holds the orbit itself; no dots are made.");
            return;
        }
    }
    if (auto* renderer = first->GetComponent<engine::Renderer>()) {
        std::shared_ptr<engine::Material> current = renderer->SharedMaterial();
        // A private copy of the material keeps later colour changes from reaching other objects
        // that use the original. It must be set on the segment before the copies are made, so that
        // they take it over.
        _mat = current ? std::make_shared<engine::Material>(*current)
                       : std::make_shared<engine::Material>(renderer->DefaultShader());
        renderer->SetSharedMaterial(_mat);
    }
    // Visibility acts on this parent, so anything else beneath it is shown and hidden too; if the
    // segment has no parent, showing and hiding do nothing.
    _orbitContainer = first->Parent();
    // The segment itself serves as dot 0, so the loop makes one copy fewer than there are dots.
    _pointObjects[0] = first;
    engine::Vec3 start = first->GetTransform().Position();
    for (size_t i = 1; i < _pointObjects.size(); ++i) {
        // The copies share _mat: it is the template's shared material.
        engine::SceneObject& dot = scene->Instantiate(*first, first->Parent());
        dot.GetTransform().SetPosition(start);
        _pointObjects[i] = &dot;
    }
}

void ShootOrbit::SetPointsPosition(std::span<const engine::Vec3> positions) {
    // Dots that no longer exist are skipped, and the rest keep their own index.
    for (size_t i = 0; i < _pointObjects.size() && i < positions.size(); ++i)
        if (engine::SceneObject* dot = _pointObjects[i].Get())
            dot->GetTransform().SetPosition(positions[i]);
}

void ShootOrbit::SetPointsVisible(bool isVisible) {
    if (engine::SceneObject* container = _orbitContainer.Get()) container->SetActive(isVisible);
}

void ShootOrbit::SetPointsColor(engine::Color color) {
    engine::SceneObject* first = segment.Get();
    auto* renderer = first ? first->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    // Setting the colour through the first dot is enough, since the copies use the same material
    // object.
    if (std::shared_ptr<engine::Material> shared = renderer->SharedMaterial())
        shared->SetMainColor(color);
}

}  // namespace game
