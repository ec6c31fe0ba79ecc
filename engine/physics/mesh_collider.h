#pragma once
// MeshCollider: the triangles of a mesh placed in world space by the object's
// transform. A ray hits the nearest triangle from either side; the normal is that
// triangle's face normal turned to face the ray. Without a mesh of its own it uses
// the shared mesh of a MeshRenderer on the same object.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/physics/collider.h"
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
    // World-space vertices, recomputed when the mesh or the transform changed.
    const std::vector<Vec3>& WorldVertices(const std::shared_ptr<Mesh>& mesh) const;

    RenderAsset<Mesh> mesh_;
    // Runtime cache:
    mutable std::vector<Vec3> worldVertices_;
    mutable std::shared_ptr<Mesh> cachedMesh_;
    mutable std::uint64_t cachedRevision_ = 0;
    mutable Mat4 cachedMatrix_{};
};

}  // namespace engine
