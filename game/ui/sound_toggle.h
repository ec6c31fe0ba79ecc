#pragma once
// SoundToggle: the in-game sound on/off button. A tap flips the saved sound setting,
// switches the music and the effects managers with it and swaps the icon. The
// managers' own behaviour when switched is theirs.

#include "engine/render/render_asset.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/click_subscription.h"

namespace game {

class SoundToggle final : public engine::Component {
    FACESLING_COMPONENT(SoundToggle)
  public:
    static constexpr const char* kClickSound = "button";

    engine::Ref<engine::Button> button;  // the button on the same object when empty
    engine::Ref<engine::Image> icon;     // shows the current setting
    engine::RenderAsset<engine::Sprite> soundOnSprite;
    engine::RenderAsset<engine::Sprite> soundOffSprite;

    // Flips and saves the setting; returns the new one (true = sound on).
    bool Toggle();
    void Button_OnClicked() { Toggle(); }
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void BeforeFirstFrame() override;

  private:
    engine::Button* TargetButton();
    void ShowIcon(bool isSoundOn);

    ClickSubscription _click;
};

}  // namespace game
