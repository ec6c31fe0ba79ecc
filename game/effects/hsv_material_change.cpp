/*
 * Gathers the target materials before the first frame and gives them the current shift. While a
 * change runs, each frame advances the shift and writes the same three values to all of them. A
 * new goal starts from wherever the shift stands, so there is no jump.
 */
#include "game/effects/hsv_material_change.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "game/data/define.h"

namespace game {

void HSVMaterialChange::BeforeFirstFrame() {
    if (engine::Renderer* r = targetRenderer.Get()) _mat = r->SharedMaterial();
    _moreMats.clear();
    for (const engine::Ref<engine::Renderer>& ref : moreTargetRenderers) {
        engine::Renderer* r = ref.Get();
        std::shared_ptr<engine::Material> m = r ? r->SharedMaterial() : nullptr;
        // `_mat` must be set before this loop, or its material could be listed and written twice.
        if (!m || m == _mat || std::find(_moreMats.begin(), _moreMats.end(), m) != _moreMats.end())
            continue;
        _moreMats.push_back(std::move(m));
    }
    InitChangeColor();
}

void HSVMaterialChange::EveryFrame() {
    ChangeColor();
}

void HSVMaterialChange::StartChangeColor(float hue, float sat, float val) {
    _goalColHsv = {hue, sat, val};
    engine::Log::Info(fmt::format("Goal HSV params: H {}, S {}, V {}", hue, sat, val));
    if (_goalColHsv == _currentColHsv) return;
    _changeColor = true;
    // Each channel gets its own speed so that all arrive together: hue 0 to 0.5 moves at 1 per
    // second, an unchanged channel at 0.
    _changeColVel = (_goalColHsv - _currentColHsv) * (1.0f / kChangeSeconds);
}

void HSVMaterialChange::Reflect(engine::FieldVisitor& v) {
    v.Field("targetRenderer", targetRenderer);
    v.List("moreTargetRenderers", moreTargetRenderers);
}

// A material left shifted by an earlier level starts neutral again.
void HSVMaterialChange::InitChangeColor() {
    WriteParams();
}

void HSVMaterialChange::ChangeColor() {
    if (!_changeColor) return;
    engine::Scene* scene = GetScene();
    float dt = scene ? scene->Clock().deltaTime : 0.0f;
    _currentColHsv += _changeColVel * dt;
    if (CheckEndChangeColor()) {
        EndChangeColor();
        // The last step can overshoot: at 1 per second and 0.2 s frames, hue runs 0.2, 0.4, 0.6
        // and is set to its goal of 0.5 before the write.
        _currentColHsv = _goalColHsv;
    }
    WriteParams();
}

// Done once every channel has reached or passed its goal in its direction of travel.
bool HSVMaterialChange::CheckEndChangeColor() const {
    for (int i = 0; i < 3; ++i) {
        float vel = _changeColVel[i];
        // Negative means still short of the goal, whether rising or falling.
        if (vel != 0.0f && vel * (_currentColHsv[i] - _goalColHsv[i]) < 0.0f) return false;
    }
    return true;
}

void HSVMaterialChange::WriteParams() {
    auto write = [this](engine::Material& m) {
        m.SetFloat(Define::SHADER_PARAM_HSV_HUE, _currentColHsv.x);
        m.SetFloat(Define::SHADER_PARAM_HSV_SATURATION, _currentColHsv.y);
        m.SetFloat(Define::SHADER_PARAM_HSV_VALUE, _currentColHsv.z);
    };
    if (_mat) write(*_mat);
    for (const auto& m : _moreMats) write(*m);
}

}  // namespace game
