#pragma once
// TapSound: rings a named sound effect when its button is tapped. The sound plays on
// a voice that a scene load does not stop, so a button that reloads the scene at once
// (next, retry) is still heard in full. What sounds is the SoundManager's list.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "game/core/click_subscription.h"

namespace game {

class TapSound final : public engine::Component {
    FACESLING_COMPONENT(TapSound)
  public:
    std::string soundName = "button";
    engine::Ref<engine::Button> button;  // the button on the same object when empty

    void Button_OnClicked();
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    ClickSubscription _click;
};

}  // namespace game
