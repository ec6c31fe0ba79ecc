/*
 * Adds the tray, its buttons, the drag check and SoundToggle to the registry, which has to happen
 * before a scene file naming them is read.
 */
#include "game/ui/register_tray_components.h"

#include "game/ui/parts_button.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/select_ui_hit_check.h"
#include "game/ui/sound_toggle.h"

namespace game {

void RegisterGameTrayComponents(engine::ComponentRegistry& registry) {
    registry.Register<PartsSelectUi>();
    registry.Register<PartsButton>();
    registry.Register<SelectUiHitCheck>();
    registry.Register<SoundToggle>();
}

}  // namespace game
