#pragma once
// Registers the score, progress bar, answer line, aiming visual and material effect
// component types with a component registry, for scene and prefab files.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterGameVisualComponents(engine::ComponentRegistry& registry);

}  // namespace game
