#pragma once
// Registers the game-flow, input and judge components by type name, so scene files
// can name them. Other subsystems register theirs from their own folders.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameCoreComponents(engine::ComponentRegistry& registry);

}  // namespace game
