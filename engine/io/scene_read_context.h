#pragma once
// SceneReadContext: what one scene or prefab file's loading shares: the file name for
// errors, the first error met, the objects by local id, and the services used.

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/io/load_error.h"

namespace engine {

class ComponentRegistry;
class Resources;
class SceneObject;

struct SceneReadContext {
    std::string file;
    const ComponentRegistry* registry = nullptr;
    Resources* resources = nullptr;  // null: asset fields and nested prefabs are errors
    std::optional<LoadError> error;
    std::unordered_map<long long, SceneObject*> objectsById;

    // Keeps the first fault only: later ones are usually its echoes.
    bool Fail(std::string jsonPath, std::string message) {
        if (!error) error = LoadError{file, std::move(jsonPath), std::move(message)};
        return false;
    }
    bool HasFailed() const { return error.has_value(); }
};

}  // namespace engine
