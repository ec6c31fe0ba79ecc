#pragma once
// MaterialUtil: turns every material of an object into a half-transparent, shadowless
// one (the part clones and the tray's drag preview). Shader choice and parameter
// names follow the lit shader; drawing them is the renderer's job.

namespace engine {
class Material;
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

class MaterialUtil {
  public:
    // The object's own renderer, then every renderer on it and its active descendants.
    static void ChangeMaterialTransparent(engine::SceneObject& target);
    // No shadows; the renderer's own material copies become half-transparent.
    static void ChangeMaterialTransparent(engine::Renderer& target);

  private:
    // Changes `material` in place and returns it.
    static engine::Material& CreateTransparentMaterial(engine::Material& material);
};

}  // namespace game
