#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

Vec3 SphereCollider::WorldCenter() const {
    return GetTransform().ToWorld(center);
}

float SphereCollider::WorldRadius() const {
    Vec3 s = GetTransform().WorldScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SphereCollider::Reflect(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("radius", radius);
}

bool SphereCollider::RaycastShape(const Ray& ray, RaycastHit& hit) const {
    const Vec3 c = WorldCenter();
    const float r = WorldRadius();
    if (!(r > 0.0f)) return false;

    const Vec3 m = ray.origin - c;
    const float b = Vec3::Dot(m, ray.direction);
    const float outside = Vec3::Dot(m, m) - r * r;  // > 0 when the origin is outside
    if (outside > 0.0f && b > 0.0f) return false;   // outside and heading away
    // r^2 minus the squared distance from the centre to the ray's line; written this
    // way, not as b^2 - (|m|^2 - r^2), it keeps its precision for far spheres.
    const Vec3 offLine = m - ray.direction * b;
    const float disc = r * r - offLine.SqrMagnitude();
    if (disc < 0.0f) return false;

    const float root = std::sqrt(disc);
    float t = -b - root;
    if (t < 0.0f) t = -b + root;  // started inside: where the ray leaves
    if (t < 0.0f) return false;

    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).Normalized();
    hit.distance = t;
    hit.triangleIndex = -1;
    return true;
}

}  // namespace engine
