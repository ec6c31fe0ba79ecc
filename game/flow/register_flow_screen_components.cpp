/*
 * Adds the play and launch screens' component types to the caller's registry in one call; a new
 * component of this group needs its own line here before scenes can name it.
 */
#include "game/flow/register_flow_screen_components.h"

#include "game/flow/game_ui.h"
#include "game/flow/launch_manager.h"
#include "game/flow/level_label.h"
#include "game/flow/start_ui.h"
#include "game/flow/tablet_ui_arranger.h"
#include "game/ui/help_ui.h"

namespace game {

void RegisterGameScreenComponents(engine::ComponentRegistry& registry) {
    registry.Register<StartUi>();
    registry.Register<GameUi>();
    registry.Register<LaunchManager>();
    registry.Register<HelpUi>();
    registry.Register<TabletUiArranger>();
    registry.Register<LevelLabel>();
}

}  // namespace game
