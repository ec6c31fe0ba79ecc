#pragma once
// StartUi: the start screen. Its button starts play at once and hides the screen;
// play also starts by itself, which is the game manager's business.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "game/core/click_subscription.h"

namespace game {

class StartUi : public engine::Component {
    FACESLING_COMPONENT(StartUi)

  public:
    engine::Ref<engine::Button> startButton;  // may be missing

    void StartButton_OnClicked();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    ClickSubscription _startClick;
};

}  // namespace game
