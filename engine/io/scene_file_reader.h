#pragma once
// SceneFileReader: builds detached object hierarchies from a scene or prefab file
// (format: docs/scene-format.md). All or nothing: on any fault it returns nullopt
// with a LoadError naming the file and JSON path, and keeps nothing it built.
// Logging the error and deciding what happens next is left to the caller.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/load_error.h"
#include "engine/scene/scene_object.h"

namespace engine {

class ComponentRegistry;
class Resources;

class SceneFileReader {
  public:
    using Roots = std::vector<std::unique_ptr<SceneObject>>;

    // `resources` may be null when the file uses no assets or nested prefabs.
    SceneFileReader(const ComponentRegistry& registry, Resources* resources)
        : registry_(registry), resources_(resources) {}

    // Every root object of the file.
    std::optional<Roots> ReadScene(std::string_view text, std::string_view fileName);
    // A prefab file holds exactly one root: the template.
    std::unique_ptr<SceneObject> ReadPrefab(std::string_view text, std::string_view fileName);

    // The fault of the last failed read.
    const std::optional<LoadError>& Error() const { return error_; }

  private:
    const ComponentRegistry& registry_;
    Resources* resources_;
    std::optional<LoadError> error_;
};

}  // namespace engine
