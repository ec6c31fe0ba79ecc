/*
 * Subscribes to the button's click while the component is enabled, and passes each click on to the
 * scene's SoundManager if there is one.
 */
#include "game/audio/tap_sound.h"

#include "game/audio/sound_manager.h"
#include "game/core/optional_manager.h"

namespace game {

void TapSound::OnEnable() {
    if (!button) button = GetComponent<engine::Button>();
    engine::Button* b = button.Get();
    if (!b) return;
    // Kept apart from the public button field, so OnDisable reaches the button that holds the
    // listener even if the field has changed since.
    _subscribed = b;
    _clickListener = b->onClick.Add(*this, [this] { Button_OnClicked(); });
}

void TapSound::OnDisable() {
    if (engine::Button* b = _subscribed.Get()) b->onClick.Remove(_clickListener);
    _subscribed = nullptr;
}

void TapSound::Button_OnClicked() {
    if (soundName.empty()) return;
    if (SoundManager* se = OptionalManager<SoundManager>())
        se->RingSoundEffectThroughLoad(soundName);
}

void TapSound::Reflect(engine::FieldVisitor& v) {
    v.Field("soundName", soundName);
    v.Field("button", button);
}

}  // namespace game
