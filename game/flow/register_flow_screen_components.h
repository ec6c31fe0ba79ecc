#pragma once
// Registers the screens, the launch manager, the tutorial hand and the tablet
// arranger by type name, so scene files can name them. The end screen is registered
// with the game manager's components.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameScreenComponents(engine::ComponentRegistry& registry);

}  // namespace game
