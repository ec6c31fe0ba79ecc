#pragma once
// ShadowMap: the directional light's depth texture (compare mode on, for PCF in the
// lit shaders) and the light's view-projection fitted around a world-space box.
// Which renderers cast into it is the SceneRenderer's choice.

#include "engine/math/mat4.h"
#include "engine/math/vec3.h"

namespace engine {

class ShadowMap {
  public:
    static constexpr int kDefaultSize = 1024;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // False (logged) when the depth framebuffer cannot be made.
    bool Ensure(int size = kDefaultSize);
    // Binds the map for drawing casters and clears it.
    void BeginCasters() const;
    int Size() const { return size_; }
    unsigned DepthTexture() const { return depth_; }

    // An orthographic view along `direction`: across, it just holds the casters' box
    // (shadows fall only where casters are, so texels are spent there); along the
    // light, it holds the whole scene box so every receiver gets compared.
    static Mat4 FitLight(Vec3 direction, Vec3 casterMin, Vec3 casterMax, Vec3 sceneMin,
                         Vec3 sceneMax);

  private:
    int size_ = 0;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
