#pragma once
// Registers the parts tray components by type name, for scene files.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameTrayComponents(engine::ComponentRegistry& registry);

}  // namespace game
