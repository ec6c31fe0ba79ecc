#pragma once
// Ray: an origin and a unit direction, for ray casts and the ray through a screen
// point. Plain geometry: cameras make rays and colliders take them, neither through
// the other.

#include "engine/math/vec3.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};  // unit length (zero if built from a zero vector)

    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
