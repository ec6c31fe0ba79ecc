#pragma once
// Registers the render components (cameras, light, renderers, particles, text) for
// building them from scene and prefab files.

#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
