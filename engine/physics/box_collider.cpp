#include "engine/physics/box_collider.h"

#include <cmath>
#include <limits>

#include "engine/math/mat4.h"
#include "engine/scene/transform.h"

namespace engine {

void BoxCollider::Reflect(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
}

bool BoxCollider::RaycastShape(const Ray& ray, RaycastHit& hit) const {
    const Transform& t = GetTransform();
    const Vec3 scale = t.WorldScale();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return false;  // flattened away

    // Slab test in the box's own space. The world direction is unit length, so the ray
    // parameter there is the world distance.
    const Mat4 toWorld = t.LocalToWorld() * Mat4::Translate(center);
    const Mat4 toLocal = toWorld.Inverse();
    const Vec3 o = toLocal.ApplyToPoint(ray.origin);
    const Vec3 d = toLocal.ApplyToDirection(ray.direction);
    const Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1, exitAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float t1 = (-half[axis] - o[axis]) / d[axis];
        float t2 = (half[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) tEnter = t1, enterAxis = axis;
        if (t2 < tExit) tExit = t2, exitAxis = axis;
    }
    if (tExit < tEnter || tExit < 0.0f) return false;

    // From outside: the entry face, facing the ray. From inside: the exit face, outward.
    const bool startsInside = tEnter < 0.0f;
    const float dist = startsInside ? tExit : tEnter;
    const int axis = startsInside ? exitAxis : enterAxis;
    if (axis < 0) return false;
    Vec3 localNormal{};
    localNormal[axis] = (d[axis] > 0.0f) == startsInside ? 1.0f : -1.0f;

    // Normals go to world space by the inverse transpose (right under non-uniform scale).
    Vec3 worldNormal{};
    for (int j = 0; j < 3; ++j)
        worldNormal[j] = toLocal.At(0, j) * localNormal.x + toLocal.At(1, j) * localNormal.y +
                         toLocal.At(2, j) * localNormal.z;

    hit.point = ray.GetPoint(dist);
    hit.normal = worldNormal.Normalized();
    hit.distance = dist;
    hit.triangleIndex = -1;
    return true;
}

}  // namespace engine
