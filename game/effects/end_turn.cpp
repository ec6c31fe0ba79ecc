/*
 * Eases a pair of angles towards a goal and writes them to a transform. StartRotate reads the
 * starting angles once; Rotate then works on its stored copy, so changes made to the transform's x
 * and y during the turn are overwritten. CheckEndRotate ends the turn.
 */
#include "game/effects/end_turn.h"

#include <algorithm>

#include "game/core/transform_extension.h"

namespace game {

float EndTurn::CalculateNormalizedDegree(float angle) {
    if (angle > 180.0f) {
        while (angle > 180.0f) angle -= 360.0f;
    } else {
        while (angle <= -180.0f) angle += 360.0f;
    }
    return angle;
}

void EndTurn::StartRotate(const engine::Transform& transform, engine::Vec2 goalAngles) {
    _isRotating = true;
    engine::Vec3 e = transform.LocalEulerAngles();
    // Without this, an angle read as 350 would reach a goal of 10 by turning back 340 degrees;
    // taken as -10 it turns 20.
    _rotAngles = {CalculateNormalizedDegree(e.x), CalculateNormalizedDegree(e.y)};
    _goalAngles = goalAngles;
}

void EndTurn::Rotate(engine::Transform& transform, float deltaTime) {
    if (!_isRotating) return;
    // The upper limit prevents overshoot after a long frame: 0.3 s would give 1.5 and step past
    // the goal.
    float t = std::clamp(deltaTime * kApproachRate, 0.0f, 1.0f);
    _rotAngles = _rotAngles + (_goalAngles - _rotAngles) * t;
    // Comes before the write, so the last frame puts the exact goal on the transform although the
    // flag is already cleared.
    CheckEndRotate();
    ApplyRotAngleToTransform(transform);
}

void EndTurn::CheckEndRotate() {
    if (engine::Vec2::Distance(_rotAngles, _goalAngles) <= kEndThreshold) {
        _isRotating = false;
        _rotAngles = _goalAngles;
    }
}

void EndTurn::ApplyRotAngleToTransform(engine::Transform& transform) const {
    // x first, then y, each keeping the other two angles as they read.
    SetLocalEulerAngleX(transform, _rotAngles.x);
    SetLocalEulerAngleY(transform, _rotAngles.y);
}

}  // namespace game
