// The baked models as a glTF reader sees them: names the game looks up, the morph
// targets it drives, the attributes it needs, and the front of each model toward +z.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "tests/tools/asset_baker/baked_assets.h"
#include "tools/asset_baker/characters/head_model.h"
#include "tools/asset_baker/characters/part_models.h"

namespace baker {
namespace {

using testing::LoadBakedGlb;

// Three packed floats, 12 bytes, so accessor data can be copied straight over an array of these.
// Values stay in the file's space, with z not flipped.
struct Float3 {
    float x, y, z;
};

// Copies the elements out, so the result does not depend on the model's lifetime. The data must be
// tightly packed, since the copy is one block of 12 bytes per element.
std::vector<Float3> ReadVec3s(const tinygltf::Model& model, int accessorIndex) {
    const auto& accessor = model.accessors.at(accessorIndex);
    const auto& view = model.bufferViews.at(accessor.bufferView);
    const auto& buffer = model.buffers.at(view.buffer);
    EXPECT_EQ(accessor.type, TINYGLTF_TYPE_VEC3);
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    std::vector<Float3> out(accessor.count);
    // An accessor starts at its own offset within its view, and the view at its offset within the
    // buffer, so both are added.
    std::memcpy(out.data(), buffer.data.data() + view.byteOffset + accessor.byteOffset,
                accessor.count * 12);
    return out;
}

// Widens 16-bit indices to 32 bits, so callers handle a single type whichever width the file
// stores.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    const auto& accessor = model.accessors.at(accessorIndex);
    const auto& view = model.bufferViews.at(accessor.bufferView);
    const std::uint8_t* data =
        model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < accessor.count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            std::uint16_t v;
            // Copying the bytes avoids reading through a pointer that may not be aligned for the
            // type.
            std::memcpy(&v, data + i * 2, 2);
            out.push_back(v);
        } else {
            std::uint32_t v;
            std::memcpy(&v, data + i * 4, 4);
            out.push_back(v);
        }
    }
    return out;
}

// Gives the first node of that name, or null. The pointer goes into the model's node list and is
// valid only while the model lives and the list is unchanged.
const tinygltf::Node* FindNode(const tinygltf::Model& model, const std::string& name) {
    for (const auto& node : model.nodes) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

const tinygltf::Primitive& PrimitiveOf(const tinygltf::Model& model, const std::string& nodeName) {
    const tinygltf::Node* node = FindNode(model, nodeName);
    // tinygltf marks a node without a mesh with -1.
    if (node == nullptr || node->mesh < 0) {
        ADD_FAILURE() << "no mesh node " << nodeName;
        // After a failure the caller gets a primitive with no attributes, and its lookup with
        // at("POSITION") then throws and ends the test.
        static const tinygltf::Primitive kNone;
        return kNone;
    }
    return model.meshes.at(node->mesh).primitives.at(0);
}

// glTF has no core field for morph target names; by convention they sit in the mesh's extras, in
// the same order as the targets. A missing node, mesh or list gives an empty result without a
// failure, which lets a test also check that a mesh has no targets.
std::vector<std::string> TargetNames(const tinygltf::Model& model, const std::string& nodeName) {
    std::vector<std::string> names;
    const tinygltf::Node* node = FindNode(model, nodeName);
    if (node == nullptr || node->mesh < 0) return names;
    const auto& extras = model.meshes.at(node->mesh).extras;
    if (!extras.Has("targetNames")) return names;
    const auto& list = extras.Get("targetNames");
    for (size_t i = 0; i < list.ArrayLen(); ++i)
        names.push_back(list.Get(static_cast<int>(i)).Get<std::string>());
    return names;
}

struct ModelCase {
    std::string path;
    std::vector<std::string> nodes;
};

// Seven models for each character, 14 in all. The nodes listed are those that must be present; the
// tests accept further ones.
std::vector<ModelCase> AllModelCases() {
    std::vector<ModelCase> cases;
    for (const std::string c : {"abby", "abby_toon"}) {
        cases.push_back({"Models/Faces/" + c + "_head.glb",
                         {c + "_head", "Head", "Ears", "Hair", "Cheeks", "FaceSurface"}});
        cases.push_back({"Models/FaceParts/nose_" + c + ".glb", {"Nose"}});
        cases.push_back({"Models/FaceParts/lip_" + c + ".glb", {"Lip"}});
        for (const std::string side : {"l", "r"}) {
            cases.push_back({"Models/FaceParts/eye_" + side + "_" + c + ".glb",
                             {"Eye", "Eyeball", "Iris", "Pupil", "Highlight", "Eyelid"}});
            cases.push_back({"Models/FaceParts/eyebrow_" + side + "_" + c + ".glb", {"Eyebrow"}});
        }
    }
    return cases;
}

TEST(BakedModels, HoldTheNamedNodesWithCompleteMeshes) {
    for (const auto& [path, names] : AllModelCases()) {
        SCOPED_TRACE(path);
        const tinygltf::Model model = LoadBakedGlb(path);
        std::set<std::string> found;
        for (const auto& node : model.nodes) found.insert(node.name);
        for (const auto& name : names) EXPECT_TRUE(found.count(name)) << "missing node " << name;
        for (const auto& mesh : model.meshes) {
            // The other helpers read primitive 0 alone, so geometry in a second primitive would go
            // unchecked.
            ASSERT_EQ(mesh.primitives.size(), 1u) << mesh.name;
            const auto& primitive = mesh.primitives[0];
            for (const char* attribute : {"POSITION", "NORMAL"}) {
                ASSERT_TRUE(primitive.attributes.count(attribute))
                    << mesh.name << " lacks " << attribute;
            }
            const size_t vertexCount = model.accessors[primitive.attributes.at("POSITION")].count;
            // glTF attributes share one index, so every position needs its own normal.
            EXPECT_EQ(model.accessors[primitive.attributes.at("NORMAL")].count, vertexCount)
                << mesh.name;
            const auto indices = ReadIndices(model, primitive.indices);
            EXPECT_EQ(indices.size() % 3, 0u);
            // Indices count from 0: with 100 vertices the largest one allowed is 99.
            EXPECT_LT(*std::max_element(indices.begin(), indices.end()), vertexCount) << mesh.name;
            ASSERT_GE(primitive.material, 0) << mesh.name;
        }
    }
}

TEST(BakedModels, MaterialsCarryTheCharactersShader) {
    for (const auto& [path, names] : AllModelCases()) {
        SCOPED_TRACE(path);
        // The character's name is part of each path, in heads (abby_toon_head) and parts
        // (nose_abby_toon) alike, so the path alone tells the style.
        const bool isToon = path.find("_toon") != std::string::npos;
        const tinygltf::Model model = LoadBakedGlb(path);
        for (const auto& material : model.materials) {
            ASSERT_TRUE(material.extras.Has("shader")) << material.name;
            const std::string shader = material.extras.Get("shader").Get<std::string>();
            // These two use the same shader in both styles, so they are sorted out before the
            // style is looked at.
            if (material.name == "FaceSurface" || material.name == "Highlight") {
                EXPECT_EQ(shader, "Unlit") << material.name;
            } else {
                EXPECT_EQ(shader, isToon ? "Toon" : "Standard") << material.name;
                // Checked both ways: a toon material must have the outline width, and a standard
                // one must not.
                EXPECT_EQ(material.extras.Has("_OutlineWidth"), isToon) << material.name;
            }
        }
    }
}

TEST(BakedModels, LipsSmileWithTheirFirstMorphTarget) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const tinygltf::Model model = LoadBakedGlb("Models/FaceParts/lip_" + c + ".glb");
        ASSERT_EQ(TargetNames(model, "Lip"), std::vector<std::string>{"Smile"});
        const auto& primitive = PrimitiveOf(model, "Lip");
        const auto positions = ReadVec3s(model, primitive.attributes.at("POSITION"));
        // Morph targets store offsets from the base positions, so each y here is how far that
        // vertex rises at full weight.
        const auto deltas = ReadVec3s(model, primitive.targets.at(0).at("POSITION"));
        ASSERT_EQ(positions.size(), deltas.size());
        float width = 0.0f;
        // This is half the width, the largest distance from x = 0, and it makes the corner and
        // middle zones below scale with the model. With 0.4, corners are vertices beyond 0.34 and
        // the middle is those within 0.04.
        for (const auto& p : positions) width = std::max(width, std::fabs(p.x));
        // The corners rise clearly more than the middle.
        float cornerRise = 1e9f, middleRise = -1e9f;
        // Compares the worst cases: the corner vertex that rises least against the middle vertex
        // that rises most. If the middle rises 0.01 at most, every corner vertex has to rise more
        // than 0.025.
        for (size_t i = 0; i < positions.size(); ++i) {
            if (std::fabs(positions[i].x) > 0.85f * width)
                cornerRise = std::min(cornerRise, deltas[i].y);
            if (std::fabs(positions[i].x) < 0.1f * width)
                middleRise = std::max(middleRise, deltas[i].y);
        }
        EXPECT_GT(cornerRise, 0.02f);
        EXPECT_GT(cornerRise, middleRise + 0.015f);
    }
}

TEST(BakedModels, EyelidsCloseWithTheirFirstMorphTarget) {
    for (const std::string name :
         {"eye_l_abby", "eye_r_abby", "eye_l_abby_toon", "eye_r_abby_toon"}) {
        SCOPED_TRACE(name);
        const tinygltf::Model model = LoadBakedGlb("Models/FaceParts/" + name + ".glb");
        ASSERT_EQ(TargetNames(model, "Eyelid"), std::vector<std::string>{"Close"});
        // The eyeball must not carry targets of its own, so closing the eye moves the lids alone.
        EXPECT_TRUE(TargetNames(model, "Eyeball").empty());
        const auto& primitive = PrimitiveOf(model, "Eyelid");
        const auto positions = ReadVec3s(model, primitive.attributes.at("POSITION"));
        const auto deltas = ReadVec3s(model, primitive.targets.at(0).at("POSITION"));
        const auto& ball =
            model.accessors.at(PrimitiveOf(model, "Eyeball").attributes.at("POSITION"));
        // The stored maximum of y equals the radius because the ball is centred on its node's
        // origin.
        const float eyeRadius = static_cast<float>(ball.maxValues.at(1));
        // Front view at x = 0: the open gap between the lids' rims is at least half the
        // eyeball; at full weight the lids overlap there.
        float upperRimOpen = 1e9f, lowerRimOpen = -1e9f, upperRimClosed = 1e9f,
              lowerRimClosed = -1e9f;
        // Only a thin strip of front vertices around x = 0 is measured. For a radius of 0.2 that
        // is x within 0.01, and the open gap must exceed 0.1.
        for (size_t i = 0; i < positions.size(); ++i) {
            const auto& p = positions[i];
            if (std::fabs(p.x) > 0.05f * eyeRadius || p.z <= 0.0f)
                continue;  // front (+z in the file)
            const float closedY = p.y + deltas[i].y;
            // With the eye open, the side of y = 0 tells the lids apart. The upper rim is the
            // lowest vertex above it, the lower rim the highest vertex below it.
            if (p.y > 0.0f) upperRimOpen = std::min(upperRimOpen, p.y);
            if (p.y < 0.0f) lowerRimOpen = std::max(lowerRimOpen, p.y);
            // Once closed, a lid may have crossed y = 0, so the direction of movement tells them
            // apart instead: the upper lid moves down, the lower one up. If nothing moves, both
            // keep their start values and the overlap check fails.
            if (deltas[i].y < 0.0f) upperRimClosed = std::min(upperRimClosed, closedY);
            if (deltas[i].y > 0.0f) lowerRimClosed = std::max(lowerRimClosed, closedY);
        }
        EXPECT_GT(upperRimOpen - lowerRimOpen, 0.5f * eyeRadius);
        // Overlap means the upper rim ends below the lower one, for example at -0.02 against 0.01.
        // Merely touching is not enough.
        EXPECT_LT(upperRimClosed, lowerRimClosed);
    }
}

TEST(BakedModels, HeadIsSmoothButLight) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const tinygltf::Model model = LoadBakedGlb("Models/Faces/" + c + "_head.glb");
        const size_t triangles = model.accessors.at(PrimitiveOf(model, "Head").indices).count / 3;
        EXPECT_GE(triangles, 2000u);
        EXPECT_LE(triangles, 5000u);
    }
}

// The collider must be watertight: a ray from any side toward the centre has to hit it.
TEST(BakedModels, FaceSurfaceIsAHiddenClosedMesh) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const tinygltf::Model model = LoadBakedGlb("Models/Faces/" + c + "_head.glb");
        const tinygltf::Node* node = FindNode(model, "FaceSurface");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->extras.Has("hidden") && node->extras.Get("hidden").Get<bool>());
        const auto& primitive = PrimitiveOf(model, "FaceSurface");
        const auto positions = ReadVec3s(model, primitive.attributes.at("POSITION"));
        const auto indices = ReadIndices(model, primitive.indices);
        using Key = std::tuple<long, long, long>;
        // Vertices at the same place can be stored more than once, for instance with different
        // normals. Rounding to steps of 0.0001 gives such copies the same key: 0.12341 and 0.12344
        // both become 1234. Comparing indices would report a seam between copies as a hole.
        auto key = [&](std::uint32_t i) {
            return Key{std::lround(positions[i].x * 1e4f), std::lround(positions[i].y * 1e4f),
                       std::lround(positions[i].z * 1e4f)};
        };
        std::map<std::pair<Key, Key>, int> edgeUses;
        for (size_t t = 0; t < indices.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                Key a = key(indices[t + e]), b = key(indices[t + (e + 1) % 3]);
                // Neighbouring triangles usually run along their shared edge in opposite
                // directions, so the ends are put in order to make both count as one edge.
                if (b < a) std::swap(a, b);
                ++edgeUses[{a, b}];
            }
        }
        // In a closed surface each edge borders exactly two triangles. One use means a hole, and
        // three or more mean an extra sheet attached there.
        for (const auto& [edge, uses] : edgeUses) ASSERT_EQ(uses, 2) << "open edge in the collider";
    }
}

// glTF's front is +z; the game flips z on import, so its faces look toward -z.
TEST(BakedModels, FrontsFacePlusZInTheFile) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const tinygltf::Model nose = LoadBakedGlb("Models/FaceParts/nose_" + c + ".glb");
        const auto& noseBounds =
            nose.accessors.at(PrimitiveOf(nose, "Nose").attributes.at("POSITION"));
        // Uses the bounds stored with the accessor. The nose needs just its tip in front, so its
        // largest z is tested; the cheeks must lie in front entirely, so their smallest z is
        // tested below.
        EXPECT_GT(noseBounds.maxValues.at(2), 0.05);
        const tinygltf::Model head = LoadBakedGlb("Models/Faces/" + c + "_head.glb");
        const auto& cheeks =
            head.accessors.at(PrimitiveOf(head, "Cheeks").attributes.at("POSITION"));
        EXPECT_GT(cheeks.minValues.at(2), 0.3);
    }
}

// Gathers meshes from the whole tree under a node, keyed by node name; a repeated name keeps the
// one visited last. The pointers are borrowed, so the model must outlive the map.
void CollectMeshes(const ModelNode& node, std::map<std::string, const MeshData*>& out) {
    if (node.mesh) out[node.name] = node.mesh.get();
    for (const auto& child : node.children) CollectMeshes(child, out);
}

// Positions and normals are stored on a grid to shrink the download: each stays within
// a hair of what was modelled (file z mirrored back), and the stored bounds are those of
// the stored values, as glTF readers expect.
TEST(BakedModels, StoredGeometryStaysWithinAHairOfTheModelledOne) {
    struct Case {
        std::string path;
        Model designed;
    };
    // The models are built afresh here and kept in the array, which keeps the mesh pointers
    // gathered below valid throughout the loop.
    const Case cases[] = {
        {"Models/Faces/abby_head.glb", BuildHeadModel(NaturalStyle())},
        {"Models/FaceParts/eye_l_abby_toon.glb",
         BuildPartModel(FacePartKind::EyeLeft, ToonStyle())},
        {"Models/FaceParts/lip_abby.glb", BuildPartModel(FacePartKind::Lip, NaturalStyle())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::map<std::string, const MeshData*> meshes;
        for (const auto& root : c.designed.roots) CollectMeshes(root, meshes);
        ASSERT_FALSE(meshes.empty());
        const tinygltf::Model file = LoadBakedGlb(c.path);
        for (const auto& [name, mesh] : meshes) {
            SCOPED_TRACE(name);
            const auto& primitive = PrimitiveOf(file, name);
            const int positionAccessor = primitive.attributes.at("POSITION");
            const auto positions = ReadVec3s(file, positionAccessor);
            const auto normals = ReadVec3s(file, primitive.attributes.at("NORMAL"));
            // The comparison goes index by index, so it relies on the bake keeping the number and
            // order of vertices. These asserts also keep the loop below within both arrays.
            ASSERT_EQ(positions.size(), mesh->positions.size());
            ASSERT_EQ(normals.size(), mesh->normals.size());
            float positionError = 0.0f, normalError = 0.0f;
            // Starting from the infinities lets the first vertex set both bounds, whatever its
            // sign.
            float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
            for (size_t i = 0; i < positions.size(); ++i) {
                const Float3 p = positions[i], n = normals[i];
                const engine::Vec3 wantP = mesh->positions[i], wantN = mesh->normals[i];
                // Keeps the largest error on any axis over all vertices, not an average, so one
                // stray vertex is enough to fail. A file z of 0.3 matches a modelled z of -0.3,
                // hence the minus.
                positionError = std::max({positionError, std::fabs(p.x - wantP.x),
                                          std::fabs(p.y - wantP.y), std::fabs(-p.z - wantP.z)});
                normalError = std::max({normalError, std::fabs(n.x - wantN.x),
                                        std::fabs(n.y - wantN.y), std::fabs(-n.z - wantN.z)});
                // Bounds are gathered from the file's values with z unflipped, since the
                // accessor's own bounds are in that space.
                const float v[3] = {p.x, p.y, p.z};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], v[k]);
                    hi[k] = std::max(hi[k], v[k]);
                }
            }
            EXPECT_LE(positionError, 1e-4f) << "head units";
            EXPECT_LE(normalError, 5e-4f);
            const auto& accessor = file.accessors.at(positionAccessor);
            for (int k = 0; k < 3; ++k) {
                // Exact equality is intended: bounds taken from the modelled values before
                // rounding to the grid could differ slightly from the stored vertices and would
                // fail here.
                EXPECT_EQ(accessor.minValues.at(k), lo[k]) << "axis " << k;
                EXPECT_EQ(accessor.maxValues.at(k), hi[k]) << "axis " << k;
            }
        }
    }
}

}  // namespace
}  // namespace baker
