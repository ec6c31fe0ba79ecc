#pragma once
// RaycastHit: where a ray met a collider's surface.

#include "engine/math/vec3.h"

namespace engine {

struct RaycastHit {
    Vec3 point{};            // world space
    Vec3 normal{};           // unit surface normal, world space
    float distance = 0;      // world units from the ray origin along the ray
    int triangleIndex = -1;  // mesh colliders: which triangle; -1 otherwise
};

}  // namespace engine
