#pragma once
// MeshRenderer: draws one mesh with the renderer's materials (slot i = submesh i; our
// meshes have one submesh, so slot 0). Holds the mesh as a shared asset.

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    FACESLING_COMPONENT(MeshRenderer)

  public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh, std::string path = {}) {
        mesh_.Set(std::move(mesh), std::move(path));
    }

    void Reflect(FieldVisitor& v) override;

  private:
    RenderAsset<Mesh> mesh_;
};

}  // namespace engine
