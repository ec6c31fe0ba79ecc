/*
 * Turns presses and releases into clicks and keeps the image tint in line with the button's state.
 * Press sets the pressed flag, Release clears it and may go on to Click, and each state change
 * ends in ApplyTint.
 */
#include "engine/ui/button.h"

namespace engine {

// --- lifecycle ---------------------------------------------------------------

void Button::OnEnabled() {
    ApplyTint();
}

void Button::OnDisabled() {
    // Forgetting the press means a release that arrives after re-enabling does not click.
    pressed_ = false;
    ApplyTint();
}

// --- operations --------------------------------------------------------------

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) pressed_ = false;
    ApplyTint();
}

bool Button::Click() {
    if (!interactable_ || !IsAlive() || !IsActiveAndEnabled()) return false;
    onClick.Raise();  // may destroy this button: touch nothing after it
    return true;
}

void Button::Press() {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::Release(bool clickIfInteractable) {
    // Saved before clearing, so a release without an earlier press cannot click. Click comes last
    // because its listeners may destroy the button.
    bool wasPressed = pressed_;
    pressed_ = false;
    ApplyTint();
    if (clickIfInteractable && wasPressed) Click();
}

void Button::Reflect(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalTint", normalTint);
    v.Field("pressedTint", pressedTint);
    v.Field("disabledTint", disabledTint);
}

// --- private -----------------------------------------------------------------

Image* Button::Graphic() const {
    if (Image* image = targetGraphic.Get()) return image;
    Image* own = GetComponent<Image>();
    return own && own->IsAlive() ? own : nullptr;
}

void Button::ApplyTint() {
    Image* image = Graphic();
    if (!image) return;
    // Disabled wins over pressed.
    image->SetTint(!interactable_ ? disabledTint : (pressed_ ? pressedTint : normalTint));
}

}  // namespace engine
