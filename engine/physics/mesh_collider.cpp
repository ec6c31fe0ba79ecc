#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// In barycentric units: a millionth of a triangle's size beyond each edge.
constexpr float kEdgeSlack = 1e-5f;
// Below this the transform is too close to flat to map a ray into the mesh's space.
constexpr float kMinDeterminant = 1e-12f;
// A share of the numbers' size, about a thousand times what float rounding moves
// them by (casts through shared corners start to miss triangles below 1e-7).
constexpr float kLineMargin = 1e-4f;

// An upper bound on how much the matrix's linear part stretches a vector.
float LinearNorm(const Mat4& m) {
    float sum = 0.0f;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) sum += m.At(row, column) * m.At(row, column);
    return std::sqrt(sum);
}

}  // namespace

void MeshCollider::Reflect(FieldVisitor& v) {
    v.Field("mesh", mesh_);
}

bool MeshCollider::RaycastShape(const Ray& ray, RaycastHit& hit) const {
    std::shared_ptr<Mesh> mesh = EffectiveMesh();
    if (!mesh || mesh->TriangleCount() == 0) return false;
    const Mat4 toWorld = GetTransform().LocalToWorld();
    Refresh(mesh, toWorld);
    const bool isNarrowed = FindCandidates(ray, toWorld);
    const std::vector<std::uint32_t>& indices = mesh->Indices();
    const size_t count = isNarrowed ? candidates_.size() : mesh->TriangleCount();

    // Moller-Trumbore, both sides, keeping the nearest (the first of equals). The
    // barycentric bounds are widened a little: a ray through the edge two triangles
    // share must hit one of them, and rounding can put it just outside both (it then
    // slipped through the front of a closed surface and met the back).
    float best = std::numeric_limits<float>::infinity();
    int bestTriangle = -1;
    Vec3 bestNormal{};
    for (size_t k = 0; k < count; ++k) {
        const size_t i = 3 * static_cast<size_t>(isNarrowed ? candidates_[k] : k);
        const Vec3 a = WorldVertex(indices[i], *mesh, toWorld),
                   b = WorldVertex(indices[i + 1], *mesh, toWorld),
                   c = WorldVertex(indices[i + 2], *mesh, toWorld);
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

void MeshCollider::Refresh(const std::shared_ptr<Mesh>& mesh, const Mat4& toWorld) const {
    const bool isSameMesh = cachedMesh_ == mesh && cachedRevision_ == mesh->Revision();
    if (isSameMesh && std::memcmp(cachedMatrix_.m, toWorld.m, sizeof(toWorld.m)) == 0) return;
    if (!isSameMesh) {
        // A hit kEdgeSlack beyond an edge (barycentric) lies at most three times that
        // share of the triangle's largest side outside its box.
        tree_.Build(mesh->Positions(), mesh->Indices(), 4.0f * kEdgeSlack);
        worldVertices_.assign(mesh->VertexCount(), Vec3{});
        stamps_.assign(mesh->VertexCount(), 0);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: no stamp may look current by chance
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    cachedMesh_ = mesh;
    cachedRevision_ = mesh->Revision();
    cachedMatrix_ = toWorld;
}

bool MeshCollider::FindCandidates(const Ray& ray, const Mat4& toWorld) const {
    // The search runs in the mesh's space, where the tree is; a transform that
    // squashes the mesh flat has no usable inverse, and then every triangle is tested.
    if (!(std::fabs(toWorld.Determinant3x3()) > kMinDeterminant)) return false;
    const Mat4 toLocal = toWorld.Inverse();
    const Vec3 origin = toLocal.ApplyToPoint(ray.origin);
    const Vec3 direction = toLocal.ApplyToDirection(ray.direction);
    // Rounding moves the line found here, and the exact test in world space accepts
    // hits a little beyond the triangles, both by a share of the numbers' size: of
    // the world coordinates (in local units) and of the way across the mesh. A margin
    // many times that keeps every triangle the exact test could accept.
    const Vec3 lo = tree_.BoundsMin(), hi = tree_.BoundsMax();
    const float across = (origin - (lo + hi) * 0.5f).Magnitude() + (hi - lo).Magnitude();
    const float worldSize = ray.origin.Magnitude() +
                            Vec3{toWorld.m[12], toWorld.m[13], toWorld.m[14]}.Magnitude() +
                            LinearNorm(toWorld) * std::max(lo.Magnitude(), hi.Magnitude());
    const float margin = kLineMargin * (across + worldSize * LinearNorm(toLocal));
    if (!std::isfinite(margin)) return false;
    tree_.FindNearLine(origin, direction, margin, candidates_);
    return true;
}

Vec3 MeshCollider::WorldVertex(std::uint32_t index, const Mesh& mesh, const Mat4& toWorld) const {
    if (stamps_[index] != stamp_) {
        worldVertices_[index] = toWorld.ApplyToPoint(mesh.Positions()[index]);
        stamps_[index] = stamp_;
    }
    return worldVertices_[index];
}

}  // namespace engine
