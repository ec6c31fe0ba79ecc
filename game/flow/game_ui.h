#pragma once
// GameUi: the in-game screen. Shown while a level is played and hidden one second
// after it ends; what the screen holds is scene data.

#include "engine/scene/component.h"

namespace game {

class GameUi : public engine::Component {
    FACESLING_COMPONENT(GameUi)

  public:
    static constexpr float kHideDelay = 1.0f;  // seconds after the end of play

    void Game_OnStarted();
    void Game_OnEnded(bool success);

  protected:
    void BeforeFirstFrame() override;

  private:
    void Hide();
};

}  // namespace game
