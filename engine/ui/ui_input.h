#pragma once
// UiInput: turns the frame's touches into button presses. A touch that begins on the
// topmost interactable button presses it; ending inside that button clicks it. Hit
// tests go through the UI camera (screen pixels = world units when none is set).

#include "engine/math/vec2.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"

namespace engine {

class UiInput final : public Component {
    FACESLING_COMPONENT(UiInput)

  public:
    Ref<Camera> uiCamera;

    // The topmost (last in scene order) active, interactable button under the point.
    Button* FindButtonAt(Vec2 screenPoint) const;
    Button* PressedButton() const { return pressed_.Get(); }

    void Reflect(FieldVisitor& v) override;

  protected:
    void EveryFrame() override;
    void OnDisabled() override;

  private:
    bool Contains(const Button& button, Vec2 screenPoint) const;

    Ref<Button> pressed_;  // runtime: the button under the tracked finger
    int fingerId_ = -1;    // runtime: the finger that pressed it
};

}  // namespace engine
