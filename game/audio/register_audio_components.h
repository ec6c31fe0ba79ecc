#pragma once
// Registers the game's music and sound-effect managers by type name, so scene files
// can name them. The engine's AudioSource registers with the engine's components.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameAudioComponents(engine::ComponentRegistry& registry);

}  // namespace game
