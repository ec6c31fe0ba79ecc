/*
 * Keeps the saved sound setting, the music and effects managers and the icon in step. The icon is
 * set from the saved value before the first frame; after that each tap saves the flipped value,
 * passes it to whichever managers are present and redraws the icon.
 */
#include "game/ui/sound_toggle.h"

#include "game/audio/bgm_manager.h"
#include "game/audio/sound_manager.h"
#include "game/core/optional_manager.h"
#include "game/core/user_data.h"

namespace game {

void SoundToggle::OnEnabled() {
    _click.Subscribe(TargetButton(), *this, [this] { Button_OnClicked(); });
}

void SoundToggle::OnDisabled() {
    _click.Unsubscribe();
}

void SoundToggle::BeforeFirstFrame() {
    ShowIcon(UserData::SettingSound());
}

bool SoundToggle::Toggle() {
    const bool isSoundOn = !UserData::SettingSound();
    UserData::SetSettingSound(isSoundOn);
    if (BgmManager* bgm = OptionalManager<BgmManager>()) bgm->SwitchSoundActive(isSoundOn);
    if (SoundManager* se = OptionalManager<SoundManager>()) {
        // Switched before the click is rung, or the click would be asked for while effects are
        // still off.
        se->SwitchSoundActive(isSoundOn);
        // Turning sound on answers with a click, so the player hears it worked.
        if (isSoundOn) se->RingSoundEffect(kClickSound);
    }
    ShowIcon(isSoundOn);
    return isSoundOn;
}

engine::Button* SoundToggle::TargetButton() {
    if (!button) button = GetComponent<engine::Button>();
    return button.Get();
}

void SoundToggle::ShowIcon(bool isSoundOn) {
    engine::Image* image = icon.Get();
    if (!image) return;
    const auto& sprite = isSoundOn ? soundOnSprite : soundOffSprite;
    // With no sprite set for this state, the image keeps the one it has.
    if (sprite) image->sprite.CopyFrom(sprite);
}

void SoundToggle::Reflect(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("icon", icon);
    v.Field("soundOnSprite", soundOnSprite);
    v.Field("soundOffSprite", soundOffSprite);
}

}  // namespace game
