#pragma once
// FaceInput: while a level is played, a drag also turns the object it sits on (the
// head): sideways about its local y axis, up and down about its local x axis, within
// 30 degrees of zero each way, easing back whenever the active part changes. Aiming
// the part from the same drag is PartsInput's job.

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"

namespace game {

class FaceInput : public engine::Component {
    FACESLING_COMPONENT(FaceInput)

  public:
    static constexpr float kTurnPerScreenWidth = 120.0f;        // degrees
    static constexpr float kTiltPerScreenHeight = 180.0f;       // degrees, against screen y
    static constexpr engine::Vec2 kMaxRotAngles{30.0f, 30.0f};  // degrees, around zero
    static constexpr float kReturnRotVelocity = 3.0f;           // approach rate per second
    static constexpr float kReturnEndThreshold = 1.0f;          // degrees

    void StartGame();
    void EndGame(bool success);
    void StartReturn();

    void Input_OnTouchBegan(engine::Vec3 point);
    void Input_OnTouchMoved(engine::Vec3 point);
    void Input_OnTouchEnded(engine::Vec3 point);

    // x: turn about local y, y: tilt about local x, both in degrees.
    engine::Vec2 RotAngles() const { return _rotAngles; }
    engine::Vec2 DefaultAngles() const { return _defaultAngles; }
    engine::Vec2 RotVelocity() const { return _rotVelocity; }
    bool IsReturning() const { return _isReturning; }
    bool IsTurnEnabled() const { return _enabled; }

  protected:
    void OnEnabled() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void AddInputCallbacks();
    void InitRotateVelocity();
    void StartRotate(engine::Vec2 inputPoint);
    void Rotate(engine::Vec2 inputPoint);
    void ReturnToDefaultRotation();
    void ApplyRotAngleToTransform();

    bool _enabled = false;
    bool _isReturning = false;
    engine::Vec2 _lastInputPoint{};   // screen pixels
    engine::Vec2 _defaultAngles{};    // degrees
    engine::Vec2 _rotAngles{};        // degrees
    engine::Vec2 _rotVelocity{};      // degrees per pixel
    bool _hasInputCallbacks = false;  // listeners are added once, never removed
};

}  // namespace game
