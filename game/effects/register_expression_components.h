#pragma once
// Registers the game-feel components by type name: the eye and lip expressions, the
// head's turn under a drag, and (through the audio module) music and sound effects.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameFeelComponents(engine::ComponentRegistry& registry);

}  // namespace game
