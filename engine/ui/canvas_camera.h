#pragma once
// CanvasCamera: keeps the orthographic camera on its object in pixel units for
// the current screen, every frame, so UI hit tests and drawing follow window resizes.
// What the camera draws (layers, clear, depth) stays the scene's choice.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Camera;

class CanvasCamera final : public Component {
    FACESLING_COMPONENT(CanvasCamera)
  public:
    float distance = 1000.0f;  // world units in front of the canvas plane (z = 0)

    // Places the camera at (w/2, h/2, -distance) with half-height h/2 for the scene's
    // screen now; false (after one warning) when the object has no camera.
    bool Apply();
    void Reflect(FieldVisitor& v) override;

  protected:
    void OnEnabled() override { Apply(); }
    void EveryFrame() override { Apply(); }
    // Again after the updates: a resize seen by the canvas this frame is drawn right.
    void AfterEveryFrame() override { Apply(); }

  private:
    bool hasWarnedNoCamera_ = false;
};

}  // namespace engine
