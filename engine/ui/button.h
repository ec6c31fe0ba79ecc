#pragma once
// Button: a UI control with a click event, an interactable flag and a pressed look
// (a tint on its target image). Presses arrive from UiInput; the button only decides.

#include "engine/event/event.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"

namespace engine {

class Button final : public Component {
    FACESLING_COMPONENT(Button)

  public:
    Ref<Image> targetGraphic;  // tinted by state; the Image on the same object if empty
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Raised on a click; listeners bound to a destroyed component are skipped.
    Event<> onClick;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return pressed_; }

    // Raises onClick when the button is interactable and active; false otherwise.
    bool Click();
    // Press look on / off; releasing inside the rect clicks (UiInput decides that).
    void Press();
    void Release(bool clickIfInteractable);
    // Drops the press without clicking (touch cancelled or moved away).
    void CancelPress() { Release(false); }

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void ApplyTint();
    Image* Graphic() const;

    bool interactable_ = true;
    bool pressed_ = false;  // runtime only
};

}  // namespace engine
