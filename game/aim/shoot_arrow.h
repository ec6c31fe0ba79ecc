#pragma once
// ShootArrow: the pull arrow, a sprite that stretches with the sling length and
// turns with the sling direction, relative to its pose as placed in the scene.
// The numbers come from the trajectory; the sprite from the scene.

#include "engine/math/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class ShootArrow final : public engine::Component {
    FACESLING_COMPONENT(ShootArrow)

  public:
    // Scale y = ratio (clamped to 0.5..4) times the placed scale y.
    void Expand(float ratio);
    // Local Euler z and x = the placed angles plus these, in degrees.
    void Rotate(float angleZ, float angleX);
    void ResetColor();
    void SetCorrectColor();
    void SetIncorrectColor();

    float DefaultScaleY() const { return _defaultScaleY; }

  protected:
    void OnCreated() override;

  private:
    // Reads the placed pose once; safe to call before the creation step.
    void InitParams();
    void SetSpriteColor(engine::Color color);

    engine::Ref<engine::SpriteRenderer> _renderer;
    // Kept apart from _renderer: without a renderer the defaults must still be
    // read once, or each call would take the changed pose as the new default.
    bool _areDefaultsRead = false;
    float _defaultScaleY = 1.0f;
    float _defaultAngleX = 0.0f;  // degrees
    float _defaultAngleZ = 0.0f;  // degrees
    const float _maxScaleRatio = 4.0f;
    const float _minScaleRatio = 0.5f;
};

}  // namespace game
