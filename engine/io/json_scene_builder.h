#pragma once
// JsonSceneBuilder: the scene builder that reads "Scenes/<name>.json" through the
// resources. Hand it to Scene::SetSceneBuilder; the scene replaces its objects with
// what this returns. A broken or missing file logs one error and builds nothing.

#include <optional>
#include <string_view>

#include "engine/scene/scene.h"

namespace engine {

class Resources;

class JsonSceneBuilder {
  public:
    explicit JsonSceneBuilder(Resources& resources) : resources_(&resources) {}

    std::optional<Scene::BuiltRoots> operator()(std::string_view name) const;
    // Installs this builder on `scene` and the resources as its service.
    void InstallOn(Scene& scene) const;

  private:
    Resources* resources_;
};

}  // namespace engine
