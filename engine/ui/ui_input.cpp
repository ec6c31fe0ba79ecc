/*
 * Follows one finger at a time from touch to button. With no finger tracked, a touch that begins
 * on a button presses it and is remembered; after that only the same finger's end or cancellation
 * matters, and it releases the button. pressed_ and fingerId_ are set and cleared together, with
 * -1 meaning that no finger is tracked.
 */
#include "engine/ui/ui_input.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// --- lifecycle ---------------------------------------------------------------

void UiInput::EveryFrame() {
    Scene* scene = GetScene();
    if (!scene) return;
    if (fingerId_ >= 0 && !pressed_) fingerId_ = -1;  // the pressed button went away

    for (const Touch& touch : scene->Touches().Touches()) {
        if (fingerId_ < 0) {
            if (touch.phase != TouchPhase::Began) continue;
            if (Button* button = FindButtonAt(touch.position)) {
                button->Press();
                pressed_ = button;
                fingerId_ = touch.fingerId;
            }
            continue;
        }
        if (touch.fingerId != fingerId_) continue;
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled) continue;
        Button* button = pressed_.Get();
        // The state is cleared before Release runs, so PressedButton() is already null by then,
        // and a later touch in this same loop can press a button.
        pressed_ = nullptr;
        fingerId_ = -1;
        if (!button) continue;
        // A cancelled touch counts as outside without a hit test, so it releases the button but
        // does not click it.
        bool inside = touch.phase == TouchPhase::Ended && Contains(*button, touch.position);
        button->Release(inside);  // clicks only when still interactable and active
    }
}

void UiInput::OnDisabled() {
    // No end of the touch will be handled while this is disabled, so the press is called off here.
    if (Button* button = pressed_.Get()) button->CancelPress();
    pressed_ = nullptr;
    fingerId_ = -1;
}

// --- operations --------------------------------------------------------------

Button* UiInput::FindButtonAt(Vec2 screenPoint) const {
    Scene* scene = GetScene();
    if (!scene) return nullptr;
    Button* topmost = nullptr;
    // Later in scene order is drawn later, so it lies on top.
    for (Button* button : scene->FindAll<Button>())
        if (button->IsActiveAndEnabled() && button->IsInteractable() &&
            Contains(*button, screenPoint))
            topmost = button;
    return topmost;
}

void UiInput::Reflect(FieldVisitor& v) {
    v.Field("uiCamera", uiCamera);
}

// --- private -----------------------------------------------------------------

bool UiInput::Contains(const Button& button, Vec2 screenPoint) const {
    const UiRect* rect = button.GetComponent<UiRect>();
    return rect && rect->ContainsScreenPoint(screenPoint, uiCamera.Get());
}

}  // namespace engine
