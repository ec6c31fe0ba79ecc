/*
 * Listens to the button only while the component is enabled, and passes each tap to the
 * SoundManager by name.
 */
#include "game/audio/tap_sound.h"

#include "game/audio/sound_manager.h"
#include "game/core/optional_manager.h"

namespace game {

void TapSound::OnEnabled() {
    // A button found here stays in the field, so the next enable reuses it.
    if (!button) button = GetComponent<engine::Button>();
    _click.Subscribe(button.Get(), *this, [this] { Button_OnClicked(); });
}

void TapSound::OnDisabled() {
    _click.Unsubscribe();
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
