/*
 * Screens a ray before the shape's RaycastShape sees it and applies the distance limit to the
 * answer, so the shapes check neither.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!IsEnabled() || !Owner().ActiveInHierarchy()) return false;
    if (!(maxDistance >= 0.0f)) return false;  // negative or NaN
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction)) return false;
    Ray unit(ray.origin, ray.direction);  // callers may pass a direction of any length
    if (unit.direction.SqrMagnitude() == 0.0f) return false;

    // Filled locally: a hit beyond maxDistance must leave the caller's `hit` as it was.
    RaycastHit found;
    if (!RaycastShape(unit, found) || found.distance > maxDistance) return false;
    hit = found;
    return true;
}

}  // namespace engine
