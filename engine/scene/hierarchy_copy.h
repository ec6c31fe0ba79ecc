#pragma once
// CopyHierarchy: a detached deep copy of an object hierarchy (fields through Reflect,
// references inside the copy remapped, others kept), woken by no one. Instantiate
// adopts and wakes such a copy; nested prefab instances in files stay detached.

#include <memory>

#include "engine/scene/scene_object.h"

namespace engine {

std::unique_ptr<SceneObject> CopyHierarchy(const SceneObject& original);

}  // namespace engine
