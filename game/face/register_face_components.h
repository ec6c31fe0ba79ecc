#pragma once
// Registers the face, part, aiming-input and end-pose components by type name, so
// face templates and scene files can name them.

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameFaceComponents(engine::ComponentRegistry& registry);

}  // namespace game
