#pragma once
// MeshCollider: the triangles of a mesh placed in world space by the object's
// transform. A ray hits the nearest triangle from either side; the normal is that
// triangle's face normal turned to face the ray. Without a mesh of its own it uses
// the shared mesh of a MeshRenderer on the same object. A tree of boxes built once
// per mesh revision picks the few triangles near the ray; only those are tested.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/physics/collider.h"
#include "engine/physics/triangle_tree.h"
#include "engine/render/mesh.h"
#include "engine/render/render_asset.h"

namespace engine {

class MeshCollider : public Collider {
    FACESLING_COMPONENT(MeshCollider)

  public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh, std::string path = {}) {
        mesh_.Set(std::move(mesh), std::move(path));
    }

    void Reflect(FieldVisitor& v) override;

  protected:
    bool RaycastShape(const Ray& ray, RaycastHit& hit) const override;

  private:
    std::shared_ptr<Mesh> EffectiveMesh() const;
    // Rebuilds the tree when the mesh changed and forgets the world vertices when
    // either the mesh or the transform did.
    void Refresh(const std::shared_ptr<Mesh>& mesh, const Mat4& toWorld) const;
    // The triangles worth testing, ascending; false when every triangle must be.
    bool FindCandidates(const Ray& ray, const Mat4& toWorld) const;
    Vec3 WorldVertex(std::uint32_t index, const Mesh& mesh, const Mat4& toWorld) const;

    RenderAsset<Mesh> mesh_;
    // Runtime cache:
    mutable TriangleTree tree_;                  // in the mesh's space
    mutable std::vector<Vec3> worldVertices_;    // valid where the stamp is current
    mutable std::vector<std::uint32_t> stamps_;  // per vertex
    mutable std::uint32_t stamp_ = 0;
    mutable std::vector<std::uint32_t> candidates_;
    mutable std::shared_ptr<Mesh> cachedMesh_;
    mutable std::uint64_t cachedRevision_ = 0;
    mutable Mat4 cachedMatrix_{};
};

}  // namespace engine
