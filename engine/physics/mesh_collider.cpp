#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <cstring>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// In barycentric units: a millionth of a triangle's size beyond each edge.
constexpr float kEdgeSlack = 1e-5f;

}  // namespace

void MeshCollider::Reflect(FieldVisitor& v) {
    v.Field("mesh", mesh_);
}

bool MeshCollider::RaycastShape(const Ray& ray, RaycastHit& hit) const {
    std::shared_ptr<Mesh> mesh = EffectiveMesh();
    if (!mesh || mesh->TriangleCount() == 0) return false;
    const std::vector<Vec3>& world = WorldVertices(mesh);
    const std::vector<std::uint32_t>& indices = mesh->Indices();

    // Moller-Trumbore against every triangle, both sides, keeping the nearest. The
    // barycentric bounds are widened a little: a ray through the edge two triangles
    // share must hit one of them, and rounding can put it just outside both (it then
    // slipped through the front of a closed surface and met the back).
    float best = std::numeric_limits<float>::infinity();
    int bestTriangle = -1;
    Vec3 bestNormal{};
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = world[indices[i]], b = world[indices[i + 1]], c = world[indices[i + 2]];
        const Vec3 e1 = b - a, e2 = c - a;
        const Vec3 p = Vec3::Cross(ray.direction, e2);
        const float det = Vec3::Dot(e1, p);
        if (std::fabs(det) < 1e-12f) continue;  // parallel or degenerate
        const float inv = 1.0f / det;
        const Vec3 s = ray.origin - a;
        const float u = Vec3::Dot(s, p) * inv;
        if (u < -kEdgeSlack || u > 1.0f + kEdgeSlack) continue;
        const Vec3 q = Vec3::Cross(s, e1);
        const float v = Vec3::Dot(ray.direction, q) * inv;
        if (v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) continue;
        const float t = Vec3::Dot(e2, q) * inv;
        if (t < 0.0f || t >= best) continue;
        best = t;
        bestTriangle = static_cast<int>(i / 3);
        bestNormal = Vec3::Cross(e1, e2);
    }
    if (bestTriangle < 0) return false;

    Vec3 n = bestNormal.Normalized();
    if (Vec3::Dot(n, ray.direction) > 0.0f) n = -n;
    hit.point = ray.GetPoint(best);
    hit.normal = n;
    hit.distance = best;
    hit.triangleIndex = bestTriangle;
    return true;
}

std::shared_ptr<Mesh> MeshCollider::EffectiveMesh() const {
    if (mesh_) return mesh_.Get();
    if (auto* renderer = GetComponent<MeshRenderer>()) return renderer->SharedMesh();
    return nullptr;
}

const std::vector<Vec3>& MeshCollider::WorldVertices(const std::shared_ptr<Mesh>& mesh) const {
    const Mat4 toWorld = GetTransform().LocalToWorld();
    const bool isCurrent = cachedMesh_ == mesh && cachedRevision_ == mesh->Revision() &&
                           std::memcmp(cachedMatrix_.m, toWorld.m, sizeof(toWorld.m)) == 0;
    if (isCurrent) return worldVertices_;

    const std::vector<Vec3>& local = mesh->Positions();
    worldVertices_.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i)
        worldVertices_[i] = toWorld.MultiplyPoint3x4(local[i]);
    cachedMesh_ = mesh;
    cachedRevision_ = mesh->Revision();
    cachedMatrix_ = toWorld;
    return worldVertices_;
}

}  // namespace engine
