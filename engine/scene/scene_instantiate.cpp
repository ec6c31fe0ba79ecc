// Scene: instantiate, a woken copy of a template or live hierarchy.
#include "engine/scene/hierarchy_copy.h"
#include "engine/scene/scene.h"

namespace engine {

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    return Adopt(CopyHierarchy(original), parent, true);
}

}  // namespace engine
