/*
 * Hands four component types to the registry passed in; this happens when the function is called,
 * not at static initialisation.
 */
#include "game/core/register_components.h"

#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/judge/judge_manager.h"

namespace game {

void RegisterGameCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<EndUi>();
    registry.Register<InputManager>();
    registry.Register<JudgeManager>();
}

}  // namespace game
