#include "game/flow/game_ui.h"

#include "game/core/component_extension.h"
#include "game/flow/game_manager.h"

namespace game {

// The screen is active at load so that this runs; it stays hidden until play starts.
void GameUi::BeforeFirstFrame() {
    GameManager* manager = GameManager::Instance();
    if (manager) {
        manager->SubscribeOnGameStarted(*this, [this] { Game_OnStarted(); });
        manager->SubscribeOnGameEnded(*this, [this](bool isSuccess) { Game_OnEnded(isSuccess); });
    }
    // A play that began before this first frame has already raised its start.
    bool isPlaying = manager && manager->state == GameManager::GameState::Play;
    if (!isPlaying) Owner().SetActive(false);
}

void GameUi::Game_OnStarted() {
    Owner().SetActive(true);
}

// The screen stays for that second whatever the result.
void GameUi::Game_OnEnded(bool success) {
    CallMethodWithDelay(
        *this, [this] { Hide(); }, kHideDelay);
}

void GameUi::Hide() {
    Owner().SetActive(false);
}

}  // namespace game
