#pragma once
// LightController: turns the scene's light to its success or failure pose when the
// level ends, the same way the head turns. Untouched before the end.

#include "engine/scene/component.h"
#include "game/effects/end_turn.h"

namespace game {

class LightController : public engine::Component {
    FACESLING_COMPONENT(LightController)

  public:
    static constexpr engine::Vec2 kSuccessAngles{25.0f, -10.0f};
    static constexpr engine::Vec2 kFailAngles{65.0f, 0.0f};

    void EndGame(bool success);
    bool IsRotating() const { return _turn.IsRotating(); }

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    EndTurn _turn;
};

}  // namespace game
