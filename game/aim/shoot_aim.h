#pragma once
// ShootAim: the marker on the face where the part will land; it pulses between its
// placed scale and 1.1 times that while a part aims. Its mesh, material and marks
// come from the scene; its position from the trajectory. Each colour comes with a mark
// of its own shape, so the cue reads without telling green from red.

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class ShootAim final : public engine::Component {
    FACESLING_COMPONENT(ShootAim)

  public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.3f;  // one way
    static constexpr int kMarkQueueLift = 10;     // the marks draw after other see-through things

    // One shown at a time, with the neutral, on-target and duplicate colours.
    engine::Ref<engine::SceneObject> neutralMark;
    engine::Ref<engine::SceneObject> correctMark;
    engine::Ref<engine::SceneObject> incorrectMark;

    // Starts the endless back-and-forth pulse from the current scale.
    void ScaleUpAndDownAnimation();
    // Stops the pulse and puts the marker back at its placed scale.
    void StopScale();
    void ResetColor();
    void SetCorrectColor();
    void SetIncorrectColor();

    engine::Vec3 DefaultScale() const { return _defaultScale; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override;

  private:
    // Reads the placed scale once; safe to call before the creation step.
    void InitParams();
    void SetRenderColor(engine::Color color);
    void ShowMark(const engine::Ref<engine::SceneObject>& shown);

    engine::Ref<engine::MeshRenderer> _renderer;
    // Kept apart from _renderer: without a renderer the defaults must still be
    // read once, or each call would take the changed pose as the new default.
    bool _areDefaultsRead = false;
    engine::Vec3 _defaultScale{1.0f, 1.0f, 1.0f};
};

}  // namespace game
