// The one translation unit that compiles tinygltf and stb (image read/write); PNGs
// are deflated by zlib rather than stb's own smaller-effort compressor.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "tools/asset_baker/sprites/png_deflate.h"
// Must be defined before tiny_gltf.h pulls in stb_image_write, which otherwise compiles its own
// compressor; the include above declares the function that the macro names.
#define STBIW_ZLIB_COMPRESS baker::DeflateForPng
#include "tools/asset_baker/model/glb_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <tiny_gltf.h>

namespace baker {

using engine::Vec3;

namespace {

// Serves positions, normals and morph deltas alike: mirroring is linear, so the mirrored
// difference of two points equals the difference of the mirrored points.
Vec3 Mirror(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Values are snapped to a power-of-two grid: far finer than a pixel at any size the game
// draws, and the zeroed low bits roughly halve the compressed download.
constexpr float kPositionStep = 1.0f / 8192.0f;  // head units (about 0.1 mm on a 1 m head)
constexpr float kNormalStep = 1.0f / 2048.0f;

// Rounds to the nearest multiple of step, so the error is at most half a step. With a step of
// 1/8192, 0.1 is 819.2 steps and becomes 819/8192, about 0.099976.
float Snap(float value, float step) {
    return std::round(value / step) * step;
}

// Collects one glTF model piece by piece. The Add methods append to gltf_ or bin_ and return the
// index by which glTF refers to the new entry, so whatever is referred to has to be added before
// the entry that names it. Use a builder for one model only: add the root nodes, then call Finish
// once, which moves the result out.
class GltfBuilder {
  public:
    GltfBuilder() {
        gltf_.asset.version = "2.0";
        gltf_.asset.generator = "facesling_bake";
        tinygltf::Value::Object extras;
        extras["coordinates"] =
            tinygltf::Value(std::string("glTF (front +z); game space = (x, y, -z)"));
        gltf_.asset.extras = tinygltf::Value(extras);
    }

    // Children are added by recursion before their parent is stored, so a parent's index is higher
    // than those of its descendants: a root with two leaves gets 2, the leaves 0 and 1. The node
    // is built in a local because the recursion grows gltf_.nodes and could invalidate a reference
    // into it. Identity transforms are left out, as glTF assumes them when absent.
    int AddNode(const ModelNode& node) {
        tinygltf::Node out;
        out.name = node.name;
        if (node.translation != Vec3::Zero()) {
            const Vec3 t = Mirror(node.translation);
            out.translation = {t.x, t.y, t.z};
        }
        if (node.rotation != engine::Quat::Identity()) {
            const engine::Quat q = node.rotation;
            // Mirroring z reverses turns about x and y but keeps those about z. A quarter turn
            // about y, (0, 0.707, 0, 0.707), takes +x to -z; with y negated it takes +x to +z, the
            // mirror image. Scale below needs no change, since scaling along the axes gives the
            // same result before or after the mirror.
            out.rotation = {-q.x, -q.y, q.z, q.w};
        }
        if (node.scale != Vec3::One()) out.scale = {node.scale.x, node.scale.y, node.scale.z};
        if (node.mesh) out.mesh = AddMesh(*node.mesh, AddMaterial(node.material), node.name);
        // Hiding is only a flag for the reader; the node's mesh and children are still written.
        if (node.isHidden) {
            tinygltf::Value::Object extras;
            extras["hidden"] = tinygltf::Value(true);
            out.extras = tinygltf::Value(extras);
        }
        std::vector<int> children;
        for (const auto& child : node.children) children.push_back(AddNode(child));
        out.children = children;
        gltf_.nodes.push_back(std::move(out));
        return static_cast<int>(gltf_.nodes.size()) - 1;
    }

    // Wraps the collected bytes as buffer 0, the one that every view already names, so no view may
    // be added after this.
    tinygltf::Model Finish(const std::vector<int>& roots, const std::string& name) {
        tinygltf::Scene scene;
        scene.name = name;
        scene.nodes = roots;
        gltf_.scenes.push_back(scene);
        gltf_.defaultScene = 0;
        tinygltf::Buffer buffer;
        buffer.data = bin_;
        gltf_.buffers.push_back(std::move(buffer));
        return std::move(gltf_);
    }

  private:
    // Pads the previous data to a multiple of 4 before taking the offset, since glTF wants float
    // and 32-bit data aligned to its component size. Three 16-bit indices fill 6 bytes, so the
    // next view starts at byte 8; the padding belongs to neither view's length.
    int AddView(const void* data, size_t bytes, int target) {
        while (bin_.size() % 4 != 0) bin_.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bin_.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bin_.insert(bin_.end(), begin, begin + bytes);
        gltf_.bufferViews.push_back(view);
        return static_cast<int>(gltf_.bufferViews.size()) - 1;
    }

    int AddAccessor(int view, int componentType, size_t count, int type,
                    std::vector<double> minValues = {}, std::vector<double> maxValues = {}) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.componentType = componentType;
        accessor.count = count;
        accessor.type = type;
        accessor.minValues = std::move(minValues);
        accessor.maxValues = std::move(maxValues);
        gltf_.accessors.push_back(accessor);
        return static_cast<int>(gltf_.accessors.size()) - 1;
    }

    // Vectors are mirrored into glTF space and snapped to `step`; bounds (of the snapped
    // values, as glTF asks) are written for positions.
    int AddVec3s(const std::vector<Vec3>& values, float step, bool withBounds) {
        std::vector<float> flat;
        flat.reserve(values.size() * 3);
        std::vector<double> lo(3, std::numeric_limits<double>::max());
        std::vector<double> hi(3, std::numeric_limits<double>::lowest());
        for (Vec3 v : values) {
            const Vec3 m = Mirror(v);
            // Bounds are taken after mirroring and snapping, so they describe the stored floats
            // exactly; game-space z from 0 to 1 gives file bounds of -1 to 0.
            for (int k = 0; k < 3; ++k) {
                const float snapped = Snap(m[k], step);
                flat.push_back(snapped);
                lo[k] = std::min<double>(lo[k], snapped);
                hi[k] = std::max<double>(hi[k], snapped);
            }
        }
        const int view =
            AddView(flat.data(), flat.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!withBounds) {
            return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, values.size(),
                               TINYGLTF_TYPE_VEC3);
        }
        return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, values.size(), TINYGLTF_TYPE_VEC3,
                           lo, hi);
    }

    // Vertex colours, picked in 8-bit display steps, stored linear as glTF has them: as
    // floats, since a linear byte has too few steps for a dark lash line.
    int AddColors(const std::vector<engine::Color>& colors) {
        std::vector<float> floats;
        floats.reserve(colors.size() * 4);
        // Clamps to 0..1 and rounds to the nearest 1/255 while the value is still in display
        // space: 0.5 gives 127.5, rounds to 128 and becomes about 0.502.
        auto step = [](float v) {
            return std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
        };
        for (const engine::Color& c : colors) {
            const engine::Color linear =
                engine::Color::DisplayToLinear({step(c.r), step(c.g), step(c.b), step(c.a)});
            floats.insert(floats.end(), {linear.r, linear.g, linear.b, linear.a});
        }
        const int view =
            AddView(floats.data(), floats.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, colors.size(), TINYGLTF_TYPE_VEC4);
    }

    // Winding is flipped: the mirror turns outward-facing triangles inside out.
    int AddIndices(const std::vector<std::uint32_t>& indices, size_t vertexCount) {
        std::vector<std::uint32_t> flipped = indices;
        // Swapping the last two corners reverses a triangle while keeping its first: (0, 1, 2)
        // becomes (0, 2, 1).
        for (size_t i = 0; i + 2 < flipped.size(); i += 3)
            std::swap(flipped[i + 1], flipped[i + 2]);
        // With 65535 vertices the highest index is 65534, so 65535, which glTF reserves as the
        // primitive restart value, is never needed. One more vertex switches to 32-bit indices.
        if (vertexCount <= std::numeric_limits<std::uint16_t>::max()) {
            std::vector<std::uint16_t> narrow(flipped.begin(), flipped.end());
            const int view =
                AddView(narrow.data(), narrow.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, narrow.size(),
                               TINYGLTF_TYPE_SCALAR);
        }
        const int view =
            AddView(flipped.data(), flipped.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, flipped.size(),
                           TINYGLTF_TYPE_SCALAR);
    }

    // Materials are shared by name alone: the first description with a name is written and later
    // ones reuse its index, whatever their colour, roughness or hints. Materials that differ
    // therefore need different names.
    int AddMaterial(const MaterialDesc& desc) {
        for (size_t i = 0; i < gltf_.materials.size(); ++i) {
            if (gltf_.materials[i].name == desc.name) return static_cast<int>(i);
        }
        tinygltf::Material material;
        material.name = desc.name;
        // glTF's factor is linear; the baker's colours are display values.
        const engine::Color c = engine::Color::DisplayToLinear(desc.baseColor);
        material.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
        // Written out because glTF takes a missing metallic factor as 1, fully metal.
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = desc.roughness;
        tinygltf::Value::Object extras;
        extras["shader"] = tinygltf::Value(desc.shader);
        for (const auto& [key, value] : desc.hints) extras[key] = tinygltf::Value(double(value));
        material.extras = tinygltf::Value(extras);
        gltf_.materials.push_back(material);
        return static_cast<int>(gltf_.materials.size()) - 1;
    }

    // Writes the mesh as a single primitive. The base shape and each morph target go through the
    // same mirror and snapping, so deltas stay in the same space as the vertices they move.
    int AddMesh(const MeshData& data, int material, const std::string& name) {
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = material;
        primitive.attributes["POSITION"] = AddVec3s(data.positions, kPositionStep, true);
        primitive.attributes["NORMAL"] = AddVec3s(data.normals, kNormalStep, false);
        // No UVs: no baked material has a texture, so they would only be downloaded.
        if (!data.colors.empty()) primitive.attributes["COLOR_0"] = AddColors(data.colors);
        primitive.indices = AddIndices(data.indices, data.VertexCount());
        tinygltf::Mesh mesh;
        mesh.name = name;
        tinygltf::Value::Array targetNames;
        for (const auto& target : data.targets) {
            std::map<std::string, int> attributes;
            attributes["POSITION"] = AddVec3s(target.positionDeltas, kPositionStep, true);
            attributes["NORMAL"] = AddVec3s(target.normalDeltas, kNormalStep, false);
            // Targets, names and weights are appended together, so entry i of each list describes
            // the same morph; the zero weight starts the mesh in its base shape.
            primitive.targets.push_back(attributes);
            targetNames.push_back(tinygltf::Value(target.name));
            mesh.weights.push_back(0.0);
        }
        if (!targetNames.empty()) {
            tinygltf::Value::Object extras;
            extras["targetNames"] = tinygltf::Value(targetNames);
            mesh.extras = tinygltf::Value(extras);
        }
        mesh.primitives.push_back(primitive);
        gltf_.meshes.push_back(mesh);
        return static_cast<int>(gltf_.meshes.size()) - 1;
    }

    tinygltf::Model gltf_;
    // Bytes of all views in the order they were added; view offsets count from its start, so it
    // may only grow at the end.
    std::vector<std::uint8_t> bin_;
};

}  // namespace

std::vector<std::uint8_t> GlbWriter::Encode(const Model& model, std::string& error) {
    GltfBuilder builder;
    std::vector<int> roots;
    for (const auto& root : model.roots) roots.push_back(builder.AddNode(root));
    tinygltf::Model gltf = builder.Finish(roots, model.name);
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The two flags turn off pretty-printed JSON and select the binary container, which carries
    // the buffer inside the same stream.
    if (!writer.WriteGltfSceneToStream(&gltf, stream, false, true)) {
        error = "tinygltf could not encode model '" + model.name + "'";
        return {};
    }
    const std::string bytes = stream.str();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace baker
