#pragma once
// PartsInput: turns a drag into the aim of the active part. It sits on the aiming
// clone and swings it over a sphere around the face's centre, in proportion to the
// finger's displacement from where the drag began, within fixed angle limits. With an
// aim frame (the head) the sphere turns with that object, so the aim angles are the
// head's own and a turned head still takes the shot at the place the player sees.

#include "engine/event/event.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class PartsInput : public engine::Component {
    FACESLING_COMPONENT(PartsInput)

  public:
    static constexpr engine::Vec2 kMaxRotAngles{45.0f, 55.0f};
    static constexpr engine::Vec2 kMinRotAngles{-45.0f, -15.0f};

    engine::Event<> OnTouchBegan;
    engine::Event<> OnTouchMoved;
    engine::Event<> OnTouchEnded;

    // Correct angles for the direction from the face's centre to the correct place.
    void CalcCorrectAngleWithDefaultDirection(engine::Vec3 dir);
    void Activate(engine::Vec3 centerPosition);
    // The object whose turn the aim follows (null: world). Its rotation when the
    // correct angles were taken is expected to be none, as a head's is at rest.
    void SetAimFrame(engine::SceneObject* frame);
    void Inactivate() { _isActive = false; }
    void ResetRotate();

    engine::Vec2 GetInputDiff() const { return _lastInputPoint - _startInputPoint; }
    // Within the judge ranges of the correct angles (bounds included).
    bool JudgeIsCorrectPosition() const;
    engine::Vec2 GetRotationAngles() const { return _rotAngles; }
    engine::Vec2 CorrectAngles() const { return _correctAngles; }
    bool IsActive() const { return _isActive; }
    bool IsTouchBegan() const { return _isTouchBegan; }

    void Input_OnTouchBegan(engine::Vec3 point);
    void Input_OnTouchMoved(engine::Vec3 point);
    void Input_OnTouchEnded(engine::Vec3 point);

  protected:
    void BeforeFirstFrame() override;

  private:
    void AddInputCallbacks();
    void InitRotateVelocity();
    void StartRotate(engine::Vec2 inputPoint);
    void RotateAroundCenter(engine::Vec2 inputPoint);
    void EndRotate();
    void ApplyRotAngleToTransform();
    void StoreCenterInFrame();

    engine::Vec2 _correctAngles{};
    engine::Vec2 _startInputPoint{};
    engine::Vec2 _lastInputPoint{};
    engine::Vec2 _defaultAngles{-90.0f, 0.0f};
    engine::Vec2 _rotAngles{};
    engine::Vec2 _rotVelocity{};  // degrees per pixel
    engine::Vec3 _rotCenterPosition{};
    engine::Ref<engine::SceneObject> _aimFrame;
    engine::Vec3 _rotCenterInFrame{};  // the centre in the aim frame's own coordinates
    bool _isActive = false;
    bool _isTouchBegan = false;
};

}  // namespace game
