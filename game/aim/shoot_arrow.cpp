/*
 * Stretches, turns and tints an arrow sprite relative to the pose it had when first read. Every
 * changing method calls InitParams first, so the placed scale and angles are captured before
 * anything alters them.
 */
#include "game/aim/shoot_arrow.h"

#include <algorithm>

#include "game/core/transform_extension.h"
#include "game/data/consts.h"

namespace game {

void ShootArrow::OnCreated() {
    InitParams();
}

void ShootArrow::Expand(float ratio) {
    InitParams();
    // A ratio of 6 is held to 4, so a placed scale y of 2 becomes 8.
    float clamped = std::clamp(ratio, _minScaleRatio, _maxScaleRatio);
    SetLocalScaleY(GetTransform(), clamped * _defaultScaleY);
}

void ShootArrow::Rotate(float angleZ, float angleX) {
    // Turning before the defaults are read would make the turned pose the default.
    InitParams();
    // Measured from the placed angle, so repeated calls do not add up: 10 passed twice still gives
    // the placed angle plus 10.
    SetLocalEulerAngleZ(GetTransform(), _defaultAngleZ + angleZ);
    SetLocalEulerAngleX(GetTransform(), _defaultAngleX + angleX);
}

void ShootArrow::ResetColor() {
    SetSpriteColor(engine::Color::White());
}

void ShootArrow::SetCorrectColor() {
    SetSpriteColor(Consts::ANSWER_LINE_COLOR_CORRECT);
}

void ShootArrow::SetIncorrectColor() {
    SetSpriteColor(Consts::ANSWER_LINE_COLOR_INCORRECT);
}

void ShootArrow::InitParams() {
    if (_areDefaultsRead) return;
    _areDefaultsRead = true;
    _renderer = GetComponent<engine::SpriteRenderer>();
    engine::Transform& t = GetTransform();
    _defaultScaleY = t.LocalScale().y;
    engine::Vec3 angles = t.LocalEulerAngles();
    _defaultAngleX = angles.x;
    _defaultAngleZ = angles.z;
}

void ShootArrow::SetSpriteColor(engine::Color color) {
    InitParams();
    if (engine::SpriteRenderer* sprite = _renderer.Get()) sprite->color = color;
}

}  // namespace game
