#pragma once
// GltfModelBuilder: turns a parsed glTF model into a prefab template: one object per
// node with its local transform, a MeshRenderer per mesh (a SkinnedMeshRenderer when it
// has morph targets), and materials from the base colour factor and texture. Parsing
// the file and deciding what is skipped is the importer's job (gltf_importer.h).

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/gltf_accessor_reader.h"
#include "engine/io/tinygltf_config.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace engine {

class GltfModelBuilder {
  public:
    // Vertices (counting each morph target's copy) one model may hold in all.
    static constexpr std::size_t kMaxVertices = std::size_t{1} << 22;

    GltfModelBuilder(const tinygltf::Model& model, std::string resourceName);

    // Null with Error() set when the model cannot be built.
    std::unique_ptr<SceneObject> Build(const std::string& rootName);
    // Every mesh of the file, also those no node places; stops at the first that fails.
    std::vector<std::shared_ptr<Mesh>> BuildEveryMesh();
    const std::string& Error() const { return error_; }

  private:
    // One drawable piece of a glTF mesh: the primitives that share a material.
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<float> weights;  // initial blend weights, 0..100
    };
    // What one primitive adds to its part, in the game's space.
    struct Geometry {
        std::vector<Vec3> positions, normals;
        std::vector<Vec2> uvs;
        std::vector<Color> colors;
        std::vector<std::uint32_t> indices;
        std::vector<std::vector<Vec3>> deltaPositions, deltaNormals;
        bool hasNormals = true, hasUVs = false, hasColors = false;
    };

    bool Fail(std::string what);
    std::unique_ptr<SceneObject> Node(int index, int depth);
    void AttachRenderer(SceneObject& object, const Part& part);
    bool MeshAt(int index, const std::vector<Part>*& out);
    bool BuildMesh(const tinygltf::Mesh& g, int index, std::vector<Part>& out);
    bool ReadPrimitive(const tinygltf::Primitive& p, const std::string& meshName,
                       size_t targetCount, Geometry& out);
    bool BuildPart(const tinygltf::Mesh& g, const std::string& name, Geometry& geometry,
                   int material, Part& out);
    bool ReadVec3s(int accessor, const std::string& what, std::vector<Vec3>& out);
    // False (and the error) when an attribute's accessor does not hold `count` elements,
    // found before anything is allocated.
    bool CountIs(int accessor, size_t count, const std::string& what);
    bool Charge(long long vertices, const std::string& what);
    std::shared_ptr<Material> MaterialAt(int index);
    std::shared_ptr<Texture> TextureAt(int textureIndex);
    static std::vector<std::string> TargetNames(const tinygltf::Mesh& g, size_t count);
    static void ApplyMatrix(const std::vector<double>& m, Transform& t);

    const tinygltf::Model& m_;
    GltfAccessorReader accessors_;
    std::string resourceName_;
    std::string error_;
    std::size_t verticesLeft_ = kMaxVertices;
    std::vector<std::vector<Part>> meshes_;  // per glTF mesh, built on first use
    std::vector<bool> isMeshBuilt_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Texture>> textures_;
    std::vector<bool> isNodeUsed_;  // glTF nodes form a tree: each is placed once
};

}  // namespace engine
