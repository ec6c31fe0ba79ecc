#pragma once
// Light: the scene's one directional light. It shines along its transform's +z. The
// shadow map itself is made by the GPU side when shadows are on.

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"

namespace engine {

class Light : public Component {
    FACESLING_COMPONENT(Light)

  public:
    Color color = Color::White();
    float intensity = 1.0f;
    bool castsShadows = true;
    float shadowStrength = 1.0f;  // 0 = no darkening, 1 = full shadow

    // Unit direction the light travels in, world space.
    Vec3 Direction() const;

    // The first enabled light on an active object, or null.
    static Light* Main(const Scene& scene);

    void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
