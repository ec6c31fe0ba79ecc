#include "game/flow/start_ui.h"

#include "game/flow/game_manager.h"

namespace game {

void StartUi::OnEnabled() {
    _startClick.Subscribe(startButton.Get(), *this, [this] { StartButton_OnClicked(); });
}

void StartUi::OnDisabled() {
    _startClick.Unsubscribe();
}

// StartGame ignores a press once play has begun, so a late press only hides the screen.
void StartUi::StartButton_OnClicked() {
    if (GameManager* manager = GameManager::Instance()) manager->StartGame();
    Owner().SetActive(false);
}

void StartUi::Reflect(engine::FieldVisitor& v) {
    v.Field("startButton", startButton);
}

}  // namespace game
