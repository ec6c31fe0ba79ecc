#pragma once
// Registers the collider components for building them from scene and prefab files.

#include "engine/scene/component_registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
