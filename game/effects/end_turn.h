#pragma once
// EndTurn: the eased turn of an object's local x and y angles to a goal pose, shared
// by the head and the light at the end of a level. Each frame closes the remaining
// distance by min(1, dt * 5) and snaps to the goal within one degree.

#include "engine/math/vec2.h"
#include "engine/scene/transform.h"

namespace game {

class EndTurn {
  public:
    static constexpr float kApproachRate = 5.0f;  // per second
    static constexpr float kEndThreshold = 1.0f;  // degrees

    // Starts from the transform's current local x and y, each brought into (-180, 180].
    void StartRotate(const engine::Transform& transform, engine::Vec2 goalAngles);
    // One frame of the turn; writes the transform only while turning.
    void Rotate(engine::Transform& transform, float deltaTime);

    bool IsRotating() const { return _isRotating; }
    engine::Vec2 RotAngles() const { return _rotAngles; }
    engine::Vec2 GoalAngles() const { return _goalAngles; }

    // 350 -> -10, -180 -> 180, 540 -> 180.
    static float CalculateNormalizedDegree(float angle);

  private:
    void CheckEndRotate();
    void ApplyRotAngleToTransform(engine::Transform& transform) const;

    bool _isRotating = false;
    engine::Vec2 _rotAngles{};
    engine::Vec2 _goalAngles{};
};

}  // namespace game
