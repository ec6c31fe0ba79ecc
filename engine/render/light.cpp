/*
 * Takes a light's direction from its transform, picks the scene's main light and reflects the
 * light's fields.
 */
#include "engine/render/light.h"

#include "engine/scene/scene.h"

namespace engine {

Vec3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main(const Scene& scene) {
    // Search order decides; enabled lights after the first are ignored.
    for (Light* light : scene.FindAll<Light>())
        if (light->IsEnabled()) return light;
    return nullptr;
}

void Light::Reflect(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("castsShadows", castsShadows);
    v.Field("shadowStrength", shadowStrength);
}

}  // namespace engine
