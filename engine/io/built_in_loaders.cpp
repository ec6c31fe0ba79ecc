// Resources: the loaders every game needs, registered by the constructor.
#include "engine/io/file/file_reader.h"
#include "engine/io/resources.h"
#include "engine/io/scene_file_reader.h"
#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Turns a prefab file into a shared template object. Each failure is logged here under the asset's
// name or with the reader's own error, and gives null. The registry is checked first because the
// reader takes it by reference.
std::shared_ptr<SceneObject> LoadPrefabFile(Resources& resources, const fs::path& file,
                                            const std::string& name) {
    if (!resources.Registry()) {
        Log::Error(name + ": prefabs need a component registry to load.");
        return nullptr;
    }
    std::string error;
    std::optional<std::string> text = ReadWholeTextFile(file, file_limits::kSceneFile, error);
    if (!text) {
        Log::Error(name + ": cannot be read: " + error + ".");
        return nullptr;
    }
    SceneFileReader reader(*resources.Registry(), &resources);
    std::unique_ptr<SceneObject> prefab = reader.ReadPrefab(*text, name);
    if (!prefab) {
        Log::Error(reader.Error()->Text());
        return nullptr;
    }
    // Ownership passes from the reader's unique pointer to a shared one, so that several asset
    // handles can hold the same loaded prefab.
    return std::shared_ptr<SceneObject>(std::move(prefab));
}

}  // namespace

void Resources::AddBuiltInLoaders() {
    AddLoader<SceneObject>(".json", LoadPrefabFile);
    AddMediaLoaders();
}

}  // namespace engine
