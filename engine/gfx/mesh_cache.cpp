/*
 * Gives the renderer a drawable GPU copy of a CPU mesh, building it at first use and refreshing it
 * when the mesh's revision differs from the one last uploaded. Entries hold only weak references,
 * so the cache does not keep meshes alive; copies of dead ones go when Prune runs or when their
 * address turns up again. Building and releasing both call GL, so a context must be current, also
 * when the cache is destroyed with entries in it.
 */
#include "engine/gfx/mesh_cache.h"

#include <algorithm>
#include <vector>

#include "engine/gfx/gl.h"

namespace engine {

static_assert(sizeof(Color) == 4 * sizeof(float), "colours upload as four packed floats");

MeshCache::~MeshCache() {
    // GpuMesh holds bare GL names and has no destructor, so clearing the map alone would leak
    // them.
    for (auto& [key, entry] : entries_) Release(entry.gpu);
}

// The returned pointer stays valid as other meshes are added, since unordered_map does not move
// its elements. It ends when the entry is erased, by Prune or after its mesh has died and the
// address is reused.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->Indices().empty() || mesh->VertexCount() == 0) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end() && it->second.source.expired()) {
        // The address was reused by a new mesh: start over.
        Release(it->second.gpu);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, {}}).first;
    GpuMesh& gpu = it->second.gpu;
    if (gpu.revision != mesh->Revision()) {
        Upload(*mesh, gpu);
        ++uploadCount_;
    }
    return &gpu;
}

void MeshCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            Release(it->second.gpu);
            // erase returns the next entry, so the loop advances by itself only when it keeps one.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    // Normals and texture coordinates count only with one per vertex; otherwise each vertex gets
    // the fixed values below, so the layout is the same for every mesh.
    bool hasNormals = normals.size() == positions.size();
    bool hasUvs = uvs.size() == positions.size();
    std::vector<float> data;
    data.reserve(positions.size() * 8);
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3 n = hasNormals ? normals[i] : Vec3{0, 0, -1};
        Vec2 uv = hasUvs ? uvs[i] : Vec2{0, 0};
        data.insert(data.end(),
                    {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // The names are made once and reused by later uploads, which replace the buffers' contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, texture coordinates
    // at 24. A mesh of three vertices fills 96 bytes.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so the vertex
    // buffer has to be bound before it, and the colour buffer only after the interleaved
    // attributes are set.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    // Without vertex colours, colour stays a constant attribute (white, set per draw).
    const auto& colors = mesh.Colors();
    gpu.hasColors = colors.size() == positions.size() && !colors.empty();
    // An alpha of exactly 0.5 does not count as faint.
    gpu.hasFaintVertices = gpu.hasColors && std::any_of(colors.begin(), colors.end(),
                                                        [](const Color& c) { return c.a < 0.5f; });
    if (gpu.hasColors) {
        if (!gpu.colorBuffer) glGenBuffers(1, &gpu.colorBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.colorBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors.size() * sizeof(Color)),
                     colors.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    } else {
        // The vertex array may still have this attribute enabled from an upload with colours. The
        // colour buffer itself is kept until Release.
        glDisableVertexAttribArray(3);
    }
    // The index buffer binding is stored in the vertex array, so this has to happen while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    const auto& indices = mesh.Indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that later index buffer bindings elsewhere do not alter this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    // Recorded once the data is in place; Get compares against it to skip the next upload.
    gpu.revision = mesh.Revision();
}

void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    if (gpu.colorBuffer) glDeleteBuffers(1, &gpu.colorBuffer);
    // Zeroing the names makes a second Release harmless and lets Upload create new ones.
    gpu = {};
}

}  // namespace engine
