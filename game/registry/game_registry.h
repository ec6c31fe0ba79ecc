#pragma once
// Every component type the game's scene and prefab files may name: the engine's and
// the game's, in one registry.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry);
// A registry holding exactly those, for callers that keep one of their own.
engine::ComponentRegistry MakeGameComponentRegistry();

}  // namespace game
