#pragma once
// Particle: one live particle of a ParticleEmitter, in world space.

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace engine {

struct Particle {
    Vec3 position{};
    Vec3 velocity{};   // world units per second
    float age = 0.0f;  // seconds since emission
    float lifetime = 1.0f;
    float size = 1.0f;  // world units across
    Color color = Color::White();

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace engine
