#pragma once
// MeshCache: the GPU copies of CPU meshes (vertex array, interleaved buffer, index
// buffer), uploaded again only when a mesh's revision moves, released once the mesh
// itself is gone. Keyed by the mesh's address with a weak pointer guarding reuse.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine {

struct GpuMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned colorBuffer = 0;  // only for meshes with vertex colours
    int indexCount = 0;
    bool hasColors = false;
    bool hasFaintVertices = false;  // some vertex colour is less than half opaque
    std::uint64_t revision = 0;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The up-to-date GPU mesh, or null for a mesh with no triangles.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Prune();
    size_t Size() const { return entries_.size(); }
    int UploadCount() const { return uploadCount_; }

  private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
    };
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    int uploadCount_ = 0;
};

}  // namespace engine
