#include "game/effects/hsv_material_change.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "game/flow/define.h"

namespace game {

void HSVMaterialChange::Start() {
    if (engine::Renderer* r = targetRenderer.Get()) _mat = r->SharedMaterial();
    InitChangeColor();
}

void HSVMaterialChange::Update() {
    ChangeColor();
}

void HSVMaterialChange::StartChangeColor(float hue, float sat, float val) {
    _goalColHsv = {hue, sat, val};
    engine::Log::Info(fmt::format("Goal HSV params: H {}, S {}, V {}", hue, sat, val));
    if (_goalColHsv == _currentColHsv) return;
    _changeColor = true;
    _changeColVel = (_goalColHsv - _currentColHsv) * (1.0f / kChangeSeconds);
}

void HSVMaterialChange::Reflect(engine::FieldVisitor& v) {
    v.Field("targetRenderer", targetRenderer);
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
        _currentColHsv = _goalColHsv;
    }
    WriteParams();
}

// Done once every channel has reached or passed its goal in its direction of travel.
bool HSVMaterialChange::CheckEndChangeColor() const {
    for (int i = 0; i < 3; ++i) {
        float vel = _changeColVel[i];
        if (vel != 0.0f && vel * (_currentColHsv[i] - _goalColHsv[i]) < 0.0f) return false;
    }
    return true;
}

void HSVMaterialChange::WriteParams() {
    if (!_mat) return;
    _mat->SetFloat(Define::SHADER_PARAM_HSV_HUE, _currentColHsv.x);
    _mat->SetFloat(Define::SHADER_PARAM_HSV_SATURATION, _currentColHsv.y);
    _mat->SetFloat(Define::SHADER_PARAM_HSV_VALUE, _currentColHsv.z);
}

}  // namespace game
