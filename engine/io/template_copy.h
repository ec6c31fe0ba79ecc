#pragma once
// CopyTemplate: a detached deep copy of an object hierarchy (fields through Reflect,
// references inside the copy remapped), woken by no one. Nested prefab instances in
// files are built with it; live copies go through Scene::Instantiate.

#include <memory>

#include "engine/scene/scene_object.h"

namespace engine {

std::unique_ptr<SceneObject> CopyTemplate(const SceneObject& original);

}  // namespace engine
