#include "engine/io/json_scene_builder.h"

#include <fstream>
#include <sstream>

#include "engine/io/resources.h"
#include "engine/io/scene_file_reader.h"
#include "engine/log/log.h"

namespace engine {

std::optional<Scene::BuiltRoots> JsonSceneBuilder::operator()(std::string_view name) const {
    std::string resourcePath = "Scenes/" + std::string(name);
    std::string fileName;
    std::optional<std::filesystem::path> file =
        resources_->FindFile(resourcePath, {".json"}, &fileName);
    if (!file) return std::nullopt;
    if (!resources_->Registry()) {
        Log::Error("Scene \"" + std::string(name) + "\" needs a component registry to load.");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        Log::Error(fileName + ": cannot be read.");
        return std::nullopt;
    }
    SceneFileReader reader(*resources_->Registry(), resources_);
    std::optional<SceneFileReader::Roots> roots = reader.ReadScene(text.str(), fileName);
    if (!roots) {
        Log::Error(reader.Error()->Text());
        return std::nullopt;
    }
    return std::move(*roots);
}

void JsonSceneBuilder::InstallOn(Scene& scene) const {
    scene.SetService<Resources>(resources_);
    JsonSceneBuilder self = *this;
    scene.SetSceneBuilder([self](std::string_view name) { return self(name); });
}

}  // namespace engine
