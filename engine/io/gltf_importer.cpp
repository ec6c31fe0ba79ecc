#include "engine/io/gltf_importer.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>

#include "engine/io/image_reader.h"
#include "engine/io/tinygltf_config.h"
#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kMaxDepth = 64;

// glTF is right-handed with +z towards the viewer; the game looks down +z.
Vec3 Mirror(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Keeps the encoded bytes; image_reader decodes them with the engine's own codec.
bool KeepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    image->image.assign(bytes, bytes + size);
    image->width = image->height = -1;
    return true;
}

// Every file callback refuses: a model may not reach files beside or outside it.
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string NoExpand(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "external file \"" + path + "\" refused (models must be self-contained)\n";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

class Importer {
  public:
    Importer(const tinygltf::Model& model, std::string resourceName, std::string& error)
        : m_(model), resourceName_(std::move(resourceName)), error_(error) {
        meshes_.resize(m_.meshes.size());
        materials_.resize(m_.materials.size());
        textures_.resize(m_.images.size());
    }

    std::unique_ptr<SceneObject> Build(const std::string& rootName) {
        auto root = std::make_unique<SceneObject>(rootName);
        std::vector<int> nodes;
        int sceneIndex = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (sceneIndex < static_cast<int>(m_.scenes.size())) {
            nodes = m_.scenes[sceneIndex].nodes;
        } else {
            // No scene: every node that is no one's child is a root.
            std::set<int> children;
            for (auto& n : m_.nodes) children.insert(n.children.begin(), n.children.end());
            for (int i = 0; i < static_cast<int>(m_.nodes.size()); ++i)
                if (!children.count(i)) nodes.push_back(i);
        }
        for (int n : nodes) {
            auto child = Node(n, 0);
            if (!child) return nullptr;
            root->AdoptDetachedChild(std::move(child));
        }
        return root;
    }

  private:
    bool Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
        return false;
    }

    const tinygltf::Accessor* AccessorAt(int index, const char* what) {
        if (index < 0 || index >= static_cast<int>(m_.accessors.size())) {
            Fail(std::string(what) + ": accessor " + std::to_string(index) + " does not exist");
            return nullptr;
        }
        const tinygltf::Accessor& a = m_.accessors[index];
        if (a.sparse.isSparse) {
            Fail(std::string(what) + ": sparse accessors are not supported");
            return nullptr;
        }
        return &a;
    }

    // The bytes of element 0 and the stride, after checking every element fits.
    const unsigned char* ElementBytes(const tinygltf::Accessor& a, size_t elementSize,
                                      size_t& stride, const char* what) {
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_.bufferViews.size())) {
            Fail(std::string(what) + ": the accessor has no buffer view");
            return nullptr;
        }
        const tinygltf::BufferView& view = m_.bufferViews[a.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(m_.buffers.size())) {
            Fail(std::string(what) + ": the buffer view has no buffer");
            return nullptr;
        }
        const std::vector<unsigned char>& data = m_.buffers[view.buffer].data;
        stride = view.byteStride ? view.byteStride : elementSize;
        size_t start = view.byteOffset + a.byteOffset;
        size_t end = a.count == 0 ? start : start + stride * (a.count - 1) + elementSize;
        if (stride < elementSize || end > view.byteOffset + view.byteLength || end > data.size()) {
            Fail(std::string(what) + ": the data runs past its buffer");
            return nullptr;
        }
        return data.data() + start;
    }

    bool ReadVec3s(int index, const char* what, std::vector<Vec3>& out) {
        const tinygltf::Accessor* a = AccessorAt(index, what);
        if (!a) return false;
        if (a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a->type != TINYGLTF_TYPE_VEC3)
            return Fail(std::string(what) + ": expected float VEC3 data");
        size_t stride = 0;
        const unsigned char* p = ElementBytes(*a, 12, stride, what);
        if (!p) return false;
        out.resize(a->count);
        for (size_t i = 0; i < a->count; ++i) {
            float f[3];
            std::memcpy(f, p + i * stride, 12);
            out[i] = Mirror({f[0], f[1], f[2]});
        }
        return true;
    }

    bool ReadVec2s(int index, const char* what, std::vector<Vec2>& out) {
        const tinygltf::Accessor* a = AccessorAt(index, what);
        if (!a) return false;
        if (a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a->type != TINYGLTF_TYPE_VEC2)
            return Fail(std::string(what) + ": expected float VEC2 data");
        size_t stride = 0;
        const unsigned char* p = ElementBytes(*a, 8, stride, what);
        if (!p) return false;
        out.resize(a->count);
        for (size_t i = 0; i < a->count; ++i) {
            float f[2];
            std::memcpy(f, p + i * stride, 8);
            out[i] = {f[0], f[1]};
        }
        return true;
    }

    bool ReadIndices(int index, size_t vertexCount, std::vector<std::uint32_t>& out) {
        const tinygltf::Accessor* a = AccessorAt(index, "indices");
        if (!a) return false;
        size_t size = a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                      : a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                      : a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                   : 0;
        if (size == 0 || a->type != TINYGLTF_TYPE_SCALAR)
            return Fail("indices: expected unsigned integer scalars");
        size_t stride = 0;
        const unsigned char* p = ElementBytes(*a, size, stride, "indices");
        if (!p) return false;
        out.resize(a->count);
        for (size_t i = 0; i < a->count; ++i) {
            std::uint32_t v = 0;
            std::memcpy(&v, p + i * stride, size);  // little-endian, like glTF
            if (v >= vertexCount)
                return Fail("indices: index " + std::to_string(v) + " is past the " +
                            std::to_string(vertexCount) + " vertices");
            out[i] = v;
        }
        return true;
    }

    std::shared_ptr<Texture> TextureAt(int textureIndex) {
        if (textureIndex < 0 || textureIndex >= static_cast<int>(m_.textures.size()))
            return nullptr;
        int source = m_.textures[textureIndex].source;
        if (source < 0 || source >= static_cast<int>(m_.images.size())) return nullptr;
        if (textures_[source]) return textures_[source];
        const tinygltf::Image& image = m_.images[source];
        std::string why;
        std::optional<DecodedImage> decoded = ReadImage(image.image, why);
        if (!decoded) {
            Log::Warning(resourceName_ + ": image " + std::to_string(source) + " skipped: " + why);
            return nullptr;
        }
        std::string name = image.name.empty() ? "image" + std::to_string(source) : image.name;
        auto texture = std::make_shared<Texture>(name, decoded->width, decoded->height);
        texture->SetPixels(decoded->width, decoded->height, std::move(decoded->rgba));
        textures_[source] = texture;
        return texture;
    }

    std::shared_ptr<Material> MaterialAt(int index) {
        if (index < 0 || index >= static_cast<int>(m_.materials.size()))
            return std::make_shared<Material>("Standard");
        if (materials_[index]) return materials_[index];
        const tinygltf::Material& g = m_.materials[index];
        std::string shader = "Standard";
        if (g.extras.Has("shader") && g.extras.Get("shader").IsString() &&
            Material::IsKnownShader(g.extras.Get("shader").Get<std::string>()))
            shader = g.extras.Get("shader").Get<std::string>();
        auto material = std::make_shared<Material>(shader);
        material->SetName(g.name);
        const std::vector<double>& c = g.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            material->SetMainColor({static_cast<float>(c[0]), static_cast<float>(c[1]),
                                    static_cast<float>(c[2]), static_cast<float>(c[3])});
        material->SetMainTexture(TextureAt(g.pbrMetallicRoughness.baseColorTexture.index));
        if (g.alphaMode == "BLEND") material->SetRenderQueue(Material::kTransparentDefaultQueue);
        if (g.doubleSided)
            material->SetInt(Material::kCullProperty, static_cast<int>(Material::Cull::None));
        // Numeric extras are shader parameters ("_Glossiness": 0.2).
        if (g.extras.IsObject())
            for (const std::string& key : g.extras.Keys())
                if (g.extras.Get(key).IsNumber())
                    material->SetFloat(key,
                                       static_cast<float>(g.extras.Get(key).GetNumberAsDouble()));
        materials_[index] = material;
        return material;
    }

    struct Built {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<float> weights;  // initial blend weights, 0..100
    };

    bool MeshAt(int index, Built& out) {
        if (index < 0 || index >= static_cast<int>(m_.meshes.size()))
            return Fail("mesh " + std::to_string(index) + " does not exist");
        const tinygltf::Mesh& g = m_.meshes[index];
        if (!meshes_[index].mesh && !BuildMesh(g, index, meshes_[index])) return false;
        out = meshes_[index];
        return true;
    }

    bool BuildMesh(const tinygltf::Mesh& g, int index, Built& out) {
        std::string name = g.name.empty() ? "mesh" + std::to_string(index) : g.name;
        std::vector<Vec3> positions, normals;
        std::vector<Vec2> uvs;
        std::vector<std::uint32_t> indices;
        std::vector<std::vector<Vec3>> deltaPositions, deltaNormals;
        bool allHaveNormals = true, anyHasUVs = false;
        size_t targetCount = 0;
        int material = -2;
        for (size_t pi = 0; pi < g.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = g.primitives[pi];
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                Log::Warning(resourceName_ + ": mesh \"" + name + "\" primitive " +
                             std::to_string(pi) + " is not triangles; skipped.");
                continue;
            }
            auto pos = p.attributes.find("POSITION");
            if (pos == p.attributes.end())
                return Fail("mesh \"" + name + "\" has a primitive without positions");
            std::vector<Vec3> pp, pn;
            std::vector<Vec2> pu;
            if (!ReadVec3s(pos->second, "positions", pp)) return false;
            if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
                if (!ReadVec3s(n->second, "normals", pn)) return false;
                if (pn.size() != pp.size())
                    return Fail("mesh \"" + name + "\": normal count differs");
            } else {
                allHaveNormals = false;
            }
            if (auto t = p.attributes.find("TEXCOORD_0"); t != p.attributes.end()) {
                if (!ReadVec2s(t->second, "uvs", pu)) return false;
                if (pu.size() != pp.size()) return Fail("mesh \"" + name + "\": UV count differs");
                anyHasUVs = true;
            }
            std::vector<std::uint32_t> pi32;
            if (p.indices >= 0) {
                if (!ReadIndices(p.indices, pp.size(), pi32)) return false;
            } else {
                for (std::uint32_t i = 0; i < pp.size(); ++i) pi32.push_back(i);
            }
            if (pi32.size() % 3 != 0)
                return Fail("mesh \"" + name + "\": index count is not a multiple of 3");
            if (material == -2) material = p.material;
            if (positions.empty() && indices.empty()) targetCount = p.targets.size();
            if (p.targets.size() != targetCount)
                return Fail("mesh \"" + name + "\": primitives have different morph targets");
            deltaPositions.resize(targetCount);
            deltaNormals.resize(targetCount);
            for (size_t t = 0; t < targetCount; ++t) {
                std::vector<Vec3> dp(pp.size()), dn;
                if (auto a = p.targets[t].find("POSITION"); a != p.targets[t].end())
                    if (!ReadVec3s(a->second, "morph target positions", dp)) return false;
                if (auto a = p.targets[t].find("NORMAL"); a != p.targets[t].end())
                    if (!ReadVec3s(a->second, "morph target normals", dn)) return false;
                if (dp.size() != pp.size() || (!dn.empty() && dn.size() != pp.size()))
                    return Fail("mesh \"" + name + "\": a morph target's count differs");
                if (dn.empty()) dn.assign(pp.size(), Vec3{});
                deltaPositions[t].insert(deltaPositions[t].end(), dp.begin(), dp.end());
                deltaNormals[t].insert(deltaNormals[t].end(), dn.begin(), dn.end());
            }
            std::uint32_t base = static_cast<std::uint32_t>(positions.size());
            // Mirroring z turns triangles inside out; swapping two corners turns them back.
            for (size_t i = 0; i + 2 < pi32.size(); i += 3) {
                indices.push_back(base + pi32[i]);
                indices.push_back(base + pi32[i + 2]);
                indices.push_back(base + pi32[i + 1]);
            }
            positions.insert(positions.end(), pp.begin(), pp.end());
            pn.resize(pp.size());
            normals.insert(normals.end(), pn.begin(), pn.end());
            pu.resize(pp.size());
            uvs.insert(uvs.end(), pu.begin(), pu.end());
        }
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetPositions(std::move(positions));
        if (anyHasUVs) mesh->SetUVs(std::move(uvs));
        if (!mesh->SetIndices(std::move(indices)))
            return Fail("mesh \"" + name + "\": bad indices");
        if (allHaveNormals && mesh->VertexCount() > 0)
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
        std::vector<std::string> names = TargetNames(g, targetCount);
        for (size_t t = 0; t < targetCount; ++t) {
            if (mesh->AddBlendShape(names[t], std::move(deltaPositions[t]),
                                    std::move(deltaNormals[t])) < 0)
                return Fail("mesh \"" + name + "\": morph target \"" + names[t] +
                            "\" cannot be added");
        }
        out.mesh = mesh;
        out.material = MaterialAt(material < 0 ? -1 : material);
        for (size_t t = 0; t < targetCount; ++t)
            out.weights.push_back(t < g.weights.size() ? static_cast<float>(g.weights[t] * 100.0)
                                                       : 0.0f);
        return true;
    }

    // Names from the usual "targetNames" extra; "target<i>" where missing or repeated.
    static std::vector<std::string> TargetNames(const tinygltf::Mesh& g, size_t count) {
        std::vector<std::string> names(count);
        std::set<std::string> used;
        // A mesh without extras has a null value there, which Get() may not look into.
        static const tinygltf::Value kNoNames;
        const tinygltf::Value& list =
            g.extras.Has("targetNames") ? g.extras.Get("targetNames") : kNoNames;
        for (size_t t = 0; t < count; ++t) {
            if (list.IsArray() && t < list.ArrayLen() && list.Get(static_cast<int>(t)).IsString())
                names[t] = list.Get(static_cast<int>(t)).Get<std::string>();
            if (names[t].empty() || used.count(names[t])) names[t] = "target" + std::to_string(t);
            used.insert(names[t]);
        }
        return names;
    }

    static void ApplyMatrix(const std::vector<double>& m, Transform& t) {
        // Mirrored as S*M*S (S flips z), then split into translation, scale, rotation.
        auto at = [&](int row, int col) {
            float sign = ((row == 2) != (col == 2)) ? -1.0f : 1.0f;
            return sign * static_cast<float>(m[col * 4 + row]);
        };
        Vec3 c0{at(0, 0), at(1, 0), at(2, 0)}, c1{at(0, 1), at(1, 1), at(2, 1)},
            c2{at(0, 2), at(1, 2), at(2, 2)};
        t.SetLocalPosition({at(0, 3), at(1, 3), at(2, 3)});
        Vec3 s{c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
        t.SetLocalScale(s);
        if (s.y > 0 && s.z > 0) t.SetLocalRotation(Quat::LookRotation(c2 / s.z, c1 / s.y));
    }

    std::unique_ptr<SceneObject> Node(int index, int depth) {
        if (index < 0 || index >= static_cast<int>(m_.nodes.size())) {
            Fail("node " + std::to_string(index) + " does not exist");
            return nullptr;
        }
        if (depth > kMaxDepth || !onPath_.insert(index).second) {
            Fail("node " + std::to_string(index) + " is its own ancestor or nests too deep");
            return nullptr;
        }
        const tinygltf::Node& n = m_.nodes[index];
        auto object =
            std::make_unique<SceneObject>(n.name.empty() ? "node" + std::to_string(index) : n.name);
        Transform& t = object->GetTransform();
        if (n.matrix.size() == 16) ApplyMatrix(n.matrix, t);
        if (n.translation.size() == 3)
            t.SetLocalPosition(
                Mirror({static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                        static_cast<float>(n.translation[2])}));
        if (n.rotation.size() == 4)
            t.SetLocalRotation(
                {-static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                 static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])});
        if (n.scale.size() == 3)
            t.SetLocalScale({static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                             static_cast<float>(n.scale[2])});
        if (n.extras.Has("hidden") && n.extras.Get("hidden").IsBool() &&
            n.extras.Get("hidden").Get<bool>())
            object->SetActive(false);
        if (n.mesh >= 0) {
            Built built;
            if (!MeshAt(n.mesh, built)) return nullptr;
            std::string path = resourceName_ + "#" + built.mesh->Name();
            if (built.mesh->BlendShapeCount() > 0) {
                auto renderer = std::make_unique<SkinnedMeshRenderer>();
                renderer->SetSharedMesh(built.mesh, path);
                for (size_t i = 0; i < built.weights.size(); ++i)
                    renderer->SetBlendShapeWeight(static_cast<int>(i), built.weights[i]);
                renderer->SetSharedMaterial(built.material);
                object->AttachComponent(std::move(renderer), false);
            } else {
                auto renderer = std::make_unique<MeshRenderer>();
                renderer->SetSharedMesh(built.mesh, path);
                renderer->SetSharedMaterial(built.material);
                object->AttachComponent(std::move(renderer), false);
            }
        }
        for (int child : n.children) {
            auto c = Node(child, depth + 1);
            if (!c) return nullptr;
            object->AdoptDetachedChild(std::move(c));
        }
        onPath_.erase(index);
        return object;
    }

    const tinygltf::Model& m_;
    std::string resourceName_;
    std::string& error_;
    std::vector<Built> meshes_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Texture>> textures_;
    std::set<int> onPath_;
};

}  // namespace

std::unique_ptr<SceneObject> ImportGlb(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string& error) {
    error.clear();
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepEncodedImage, nullptr);
    loader.SetFsCallbacks({NoFileExists, NoExpand, NoRead, NoWrite, nullptr});
    tinygltf::Model model;
    std::string err, warn;
    if (bytes.size() > 0xFFFFFFFFu) {
        error = "the file is too large";
        return nullptr;
    }
    bool isRead = false;
    try {
        isRead = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                             static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        // tinygltf reads some malformed buffers with vector::at, which throws.
        err = e.what();
    }
    if (!isRead) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        error = "not a readable glTF binary: " + (err.empty() ? std::string("unknown fault") : err);
        return nullptr;
    }
    std::string stem = std::filesystem::path(name).stem().string();
    Importer importer(model, name, error);
    std::unique_ptr<SceneObject> root = importer.Build(stem.empty() ? "Model" : stem);
    if (!root && error.empty()) error = "the model could not be built";
    return root;
}

}  // namespace engine
