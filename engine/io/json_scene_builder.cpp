/*
 * Finds the scene's file, reads its text and lets SceneFileReader turn it into root objects for
 * the scene. A step that fails returns nullopt before the next one starts, so no partly built
 * scene comes out.
 */
#include "engine/io/json_scene_builder.h"

#include "engine/io/file/file_reader.h"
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
    // Checked before the reader is made, because the reader takes the registry by dereferencing
    // this pointer.
    if (!resources_->Registry()) {
        Log::Error("Scene \"" + std::string(name) + "\" needs a component registry to load.");
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = ReadWholeTextFile(*file, file_limits::kSceneFile, error);
    if (!text) {
        Log::Error(fileName + ": cannot be read: " + error + ".");
        return std::nullopt;
    }
    SceneFileReader reader(*resources_->Registry(), resources_);
    std::optional<SceneFileReader::Roots> roots = reader.ReadScene(*text, fileName);
    if (!roots) {
        Log::Error(reader.Error()->Text());
        return std::nullopt;
    }
    // The roots are moved into the result, handing over the built objects without copying the
    // container.
    return std::move(*roots);
}

void JsonSceneBuilder::InstallOn(Scene& scene) const {
    scene.SetService<Resources>(resources_);
    // The lambda holds its own copy, so this builder may be destroyed after the call. The copy
    // still points to the same Resources, which must outlive the scene's use of it.
    JsonSceneBuilder self = *this;
    scene.SetSceneBuilder([self](std::string_view name) { return self(name); });
}

}  // namespace engine
