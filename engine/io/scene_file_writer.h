#pragma once
// SceneFileWriter: writes object hierarchies in the scene file format, so a tool or
// a test can save what it built and the debug dump shows exactly what a file would
// hold. Every object gets a local id; references that leave the written objects are
// written as null. Nested prefab instances are written expanded.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

class Component;

class SceneFileWriter {
  public:
    static nlohmann::json Write(const std::vector<const SceneObject*>& roots);
    static std::string WriteText(const std::vector<const SceneObject*>& roots);
};

// Debug dump: the object (with its hierarchy) or one component's fields as indented
// JSON text in the scene file format.
std::string DebugDump(const SceneObject& object);
std::string DebugDump(const Component& component);

}  // namespace engine
