// The baked models as a glTF reader sees them: names the game looks up, the morph
// targets it drives, the attributes it needs, and the front of each model toward +z.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "engine/math/color.h"
#include "tests/tools/asset_baker/baked_assets.h"
#include "tools/asset_baker/characters/head_model.h"
#include "tools/asset_baker/characters/part_models.h"

namespace baker {
namespace {

using testing::LoadBakedGlb;

// Three packed floats, 12 bytes, the layout of a float VEC3 in the file. ReadVec3s copies raw
// bytes into an array of these, so another field here would break it.
struct Float3 {
    float x, y, z;
};

// Follows accessor to view to buffer; the offsets of view and accessor add up. The data is copied
// as one block, so the elements must lie back to back with no stride between them.
std::vector<Float3> ReadVec3s(const tinygltf::Model& model, int accessorIndex) {
    const auto& accessor = model.accessors.at(accessorIndex);
    const auto& view = model.bufferViews.at(accessor.bufferView);
    const auto& buffer = model.buffers.at(view.buffer);
    EXPECT_EQ(accessor.type, TINYGLTF_TYPE_VEC3);
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    std::vector<Float3> out(accessor.count);
    std::memcpy(out.data(), buffer.data.data() + view.byteOffset + accessor.byteOffset,
                accessor.count * 12);
    return out;
}

// Widens 16-bit indices so that callers handle one type. Any component type other than unsigned
// short is read as 32-bit.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    const auto& accessor = model.accessors.at(accessorIndex);
    const auto& view = model.bufferViews.at(accessor.bufferView);
    const std::uint8_t* data =
        model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < accessor.count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            std::uint16_t v;
            // memcpy rather than a cast, since the byte pointer need not be aligned for the wider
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

// The first node of that name, or null. The pointer leads into the model, which must outlive it.
const tinygltf::Node* FindNode(const tinygltf::Model& model, const std::string& name) {
    for (const auto& node : model.nodes) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

// The first primitive of the named node's mesh, as a reference into the model. A missing node, or
// one without a mesh (index below 0), records a failure and yields an empty primitive, so a later
// attributes.at() throws instead of reading some other mesh.
const tinygltf::Primitive& PrimitiveOf(const tinygltf::Model& model, const std::string& nodeName) {
    const tinygltf::Node* node = FindNode(model, nodeName);
    if (node == nullptr || node->mesh < 0) {
        ADD_FAILURE() << "no mesh node " << nodeName;
        static const tinygltf::Primitive kNone;
        return kNone;
    }
    return model.meshes.at(node->mesh).primitives.at(0);
}

// glTF has no core field for morph target names; by convention they sit in the mesh's extras, in
// the order of the targets. The result is empty alike for a missing node, a node without a mesh
// and a mesh without names.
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

// A baked model's path and the nodes it must hold; further nodes are allowed.
struct ModelCase {
    std::string path;
    std::vector<std::string> nodes;
};

// Seven files per character (head, nose, lip, two eyes, two eyebrows), so 14 cases.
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
            // PrimitiveOf looks at the first primitive only, so a second one would escape the
            // other tests.
            ASSERT_EQ(mesh.primitives.size(), 1u) << mesh.name;
            const auto& primitive = mesh.primitives[0];
            for (const char* attribute : {"POSITION", "NORMAL"}) {
                ASSERT_TRUE(primitive.attributes.count(attribute))
                    << mesh.name << " lacks " << attribute;
            }
            const size_t vertexCount = model.accessors[primitive.attributes.at("POSITION")].count;
            EXPECT_EQ(model.accessors[primitive.attributes.at("NORMAL")].count, vertexCount)
                << mesh.name;
            const auto indices = ReadIndices(model, primitive.indices);
            EXPECT_EQ(indices.size() % 3, 0u);
            // Indices count from zero: with 100 vertices the largest one allowed is 99.
            EXPECT_LT(*std::max_element(indices.begin(), indices.end()), vertexCount) << mesh.name;
            // tinygltf uses -1 for a primitive without a material.
            ASSERT_GE(primitive.material, 0) << mesh.name;
        }
    }
}

TEST(BakedModels, MaterialsCarryTheCharactersShader) {
    for (const auto& [path, names] : AllModelCases()) {
        SCOPED_TRACE(path);
        // Of the two character names only abby_toon puts "_toon" into a path.
        const bool isToon = path.find("_toon") != std::string::npos;
        const tinygltf::Model model = LoadBakedGlb(path);
        for (const auto& material : model.materials) {
            ASSERT_TRUE(material.extras.Has("shader")) << material.name;
            const std::string shader = material.extras.Get("shader").Get<std::string>();
            if (material.name == "FaceSurface" || material.name == "Highlight") {
                EXPECT_EQ(shader, "Unlit") << material.name;
            } else {
                EXPECT_EQ(shader, isToon ? "Toon" : "Standard") << material.name;
                // Comparing with isToon checks both ways: toon materials must have the outline
                // width and standard ones must not.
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
        const auto deltas = ReadVec3s(model, primitive.targets.at(0).at("POSITION"));
        // A target holds one offset per vertex, in vertex order, so the loop below can use one
        // index for both arrays.
        ASSERT_EQ(positions.size(), deltas.size());
        // Largest distance from x = 0, so half the mouth's full width; the lip is taken to be
        // centred there.
        float width = 0.0f;
        for (const auto& p : positions) width = std::max(width, std::fabs(p.x));
        // The corners rise clearly more than the middle.
        float cornerRise = 1e9f, middleRise = -1e9f;
        // Compares the worst of each group: the corner vertex that rises least and the middle
        // vertex that rises most. With a width of 0.2, corners are the vertices beyond 0.17 on
        // either side and the middle is those within 0.02.
        for (size_t i = 0; i < positions.size(); ++i) {
            if (std::fabs(positions[i].x) > 0.85f * width)
                cornerRise = std::min(cornerRise, deltas[i].y);
            if (std::fabs(positions[i].x) < 0.1f * width)
                middleRise = std::max(middleRise, deltas[i].y);
        }
        EXPECT_GT(cornerRise, 0.02f);
        // With corners rising 0.03, a middle rise of 0.01 passes (0.03 > 0.025) and one of 0.02
        // fails (0.03 < 0.035).
        EXPECT_GT(cornerRise, middleRise + 0.015f);
    }
}

TEST(BakedModels, EyelidsCloseWithTheirFirstMorphTarget) {
    for (const std::string name :
         {"eye_l_abby", "eye_r_abby", "eye_l_abby_toon", "eye_r_abby_toon"}) {
        SCOPED_TRACE(name);
        const tinygltf::Model model = LoadBakedGlb("Models/FaceParts/" + name + ".glb");
        ASSERT_EQ(TargetNames(model, "Eyelid"), std::vector<std::string>{"Close"});
        // Only the lid deforms when the eye closes; the eyeball carries no morph target.
        EXPECT_TRUE(TargetNames(model, "Eyeball").empty());
        const auto& primitive = PrimitiveOf(model, "Eyelid");
        const auto positions = ReadVec3s(model, primitive.attributes.at("POSITION"));
        const auto deltas = ReadVec3s(model, primitive.targets.at(0).at("POSITION"));
        const auto& ball =
            model.accessors.at(PrimitiveOf(model, "Eyeball").attributes.at("POSITION"));
        // The accessor's largest y serves as the radius, which takes the ball to be centred on its
        // own origin.
        const float eyeRadius = static_cast<float>(ball.maxValues.at(1));
        // Front view at x = 0: the open gap between the lids' rims is at least half the
        // eyeball; at full weight the lids overlap there.
        float upperRimOpen = 1e9f, lowerRimOpen = -1e9f, upperRimClosed = 1e9f,
              lowerRimClosed = -1e9f;
        for (size_t i = 0; i < positions.size(); ++i) {
            const auto& p = positions[i];
            // Keeps a thin strip about the middle. Vertices at the back would otherwise count as
            // rims, though they cannot be seen from the front.
            if (std::fabs(p.x) > 0.05f * eyeRadius || p.z <= 0.0f)
                continue;  // front (+z in the file)
            const float closedY = p.y + deltas[i].y;
            if (p.y > 0.0f) upperRimOpen = std::min(upperRimOpen, p.y);
            if (p.y < 0.0f) lowerRimOpen = std::max(lowerRimOpen, p.y);
            // At rest the sign of y tells the upper lid from the lower. Once closed a rim may have
            // crossed y = 0, so here the direction of movement tells them apart. An upper vertex
            // at 0.06 moving by -0.062 ends at -0.002, a lower one at -0.05 moving by 0.053 ends
            // at 0.003: the upper rim is below the lower, so the lids overlap.
            if (deltas[i].y < 0.0f) upperRimClosed = std::min(upperRimClosed, closedY);
            if (deltas[i].y > 0.0f) lowerRimClosed = std::max(lowerRimClosed, closedY);
        }
        EXPECT_GT(upperRimOpen - lowerRimOpen, 0.5f * eyeRadius);
        EXPECT_LT(upperRimClosed, lowerRimClosed);
    }
}

// An eye seen from the front (+z in the file), in the Eye node's frame: what a ray
// straight in at (x, y) meets first, the eyeball or the lid (at a given "Close" weight),
// and the lid's colour there.
class FrontView {
  public:
    // Copies out all that At needs, so the model may be a temporary that dies after construction.
    // If a node is missing the radius stays 0, which callers can test before they use the view.
    explicit FrontView(const tinygltf::Model& model) {
        const tinygltf::Node* ballNode = FindNode(model, "Eyeball");
        const tinygltf::Node* lidNode = FindNode(model, "Eyelid");
        if (!ballNode || !lidNode) {
            ADD_FAILURE() << "no Eyeball or Eyelid node";
            return;
        }
        const auto& ball =
            model.accessors.at(PrimitiveOf(model, "Eyeball").attributes.at("POSITION"));
        radius_ = static_cast<float>(ball.maxValues.at(1));
        ballCentre_ = Translation(*ballNode);
        const auto& iris = model.accessors.at(PrimitiveOf(model, "Iris").attributes.at("POSITION"));
        // The iris's bounds are taken as relative to the ball's centre, so only the ball's
        // translation is added.
        irisTop_ = ballCentre_.y + static_cast<float>(iris.maxValues.at(1));
        const Float3 lidAt = Translation(*lidNode);
        const auto& lid = PrimitiveOf(model, "Eyelid");
        positions_ = ReadVec3s(model, lid.attributes.at("POSITION"));
        // Moves the lid into the same frame as ballCentre_. Only the node's translation is
        // applied, so a rotation or scale on the Eyelid node would not show here. The deltas are
        // offsets and need no such shift.
        for (auto& p : positions_) p = {p.x + lidAt.x, p.y + lidAt.y, p.z + lidAt.z};
        deltas_ = ReadVec3s(model, lid.targets.at(0).at("POSITION"));
        indices_ = ReadIndices(model, lid.indices);
        // The file's colours are linear; the lid is judged as shown, in display values.
        const auto& factor = model.materials.at(lid.material).pbrMetallicRoughness.baseColorFactor;
        const engine::Color base = engine::Color::LinearToDisplay({static_cast<float>(factor[0]),
                                                                   static_cast<float>(factor[1]),
                                                                   static_cast<float>(factor[2])});
        const auto colour = lid.attributes.find("COLOR_0");
        for (size_t i = 0; i < positions_.size(); ++i) {
            float c[3] = {1.0f, 1.0f, 1.0f};
            // Without vertex colours c stays white and the material's base colour counts alone.
            if (colour != lid.attributes.end()) ReadColour(model, colour->second, i, c);
            // The three luma weights add up to 1, so a grey keeps its value: a base of 0.8 in each
            // channel under a white vertex gives 0.8, and under a vertex shown as 0.25 it gives
            // 0.2, which is below kLashLuma.
            const engine::Color shown = engine::Color::LinearToDisplay({c[0], c[1], c[2]});
            // Rec. 601 luma of the lit-free colour: the lid's own times the vertex's.
            luma_.push_back(0.299f * shown.r * base.r + 0.587f * shown.g * base.g +
                            0.114f * shown.b * base.b);
        }
    }

    // What the ray meets first. At never sets both flags, and luma stays at 1 where there is no
    // lid, so a miss cannot pass for a dark lash.
    struct Hit {
        bool isLid = false;  // else the eyeball, or nothing (isBall false too)
        bool isBall = false;
        float luma = 1.0f;  // of the lid, where isLid
    };

    // Works like a depth buffer for a single pixel: the viewer is on the +z side, so the largest z
    // wins. The eyeball is entered first, then each lid triangle in front of the nearest hit so
    // far replaces it. Triangles count whichever way they wind, so the inside of the lid hides the
    // ball too.
    Hit At(float x, float y, float closeWeight) const {
        Hit hit;
        float nearest = -INFINITY;
        // The eyeball with the caps (iris, pupil, catch-light) that stand just off it.
        const float r = 1.02f * radius_;
        const float dx = x - ballCentre_.x, dy = y - ballCentre_.y;
        if (dx * dx + dy * dy < r * r) {
            // The front half of the sphere: with r = 1, dx = 0.6 and dy = 0 the surface is 0.8 in
            // front of the centre.
            nearest = ballCentre_.z + std::sqrt(r * r - dx * dx - dy * dy);
            hit.isBall = true;
        }
        for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
            Float3 p[3];
            float l[3];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t i = indices_[t + k];
                // The usual morph blend: weight 0 gives the lid at rest and 1 the fully closed
                // one. The luma is not affected by the weight.
                p[k] = {positions_[i].x + closeWeight * deltas_[i].x,
                        positions_[i].y + closeWeight * deltas_[i].y,
                        positions_[i].z + closeWeight * deltas_[i].z};
                l[k] = luma_[i];
            }
            // Barycentric weights of (x, y) in the triangle's outline seen from the front.
            const float d =
                (p[1].y - p[2].y) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].y - p[2].y);
            // d is twice the signed area of the flattened triangle. Near zero it is seen edge-on,
            // covers nothing and would make the divisions below blow up.
            if (std::fabs(d) < 1e-12f) continue;
            // For corners (0,0), (1,0) and (0,1), d is 1 and the point (0.25, 0.25) gets a = 0.5,
            // b = 0.25 and c = 0.25. The point (1, 1) gets a = -1, so it lies outside.
            const float a =
                ((p[1].y - p[2].y) * (x - p[2].x) + (p[2].x - p[1].x) * (y - p[2].y)) / d;
            const float b =
                ((p[2].y - p[0].y) * (x - p[2].x) + (p[0].x - p[2].x) * (y - p[2].y)) / d;
            const float c = 1.0f - a - b;
            // A weight of exactly zero is on an edge and counts as a hit, so no gap opens between
            // neighbouring triangles.
            if (a < 0.0f || b < 0.0f || c < 0.0f) continue;
            const float z = a * p[0].z + b * p[1].z + c * p[2].z;
            // On equal depth the earlier hit stays, so a lid has to stand strictly in front of the
            // ball to hide it.
            if (z <= nearest) continue;
            nearest = z;
            // The same weights that gave the depth blend the three corners' luma.
            hit = {true, false, a * l[0] + b * l[1] + c * l[2]};
        }
        return hit;
    }

    float Radius() const { return radius_; }
    float IrisTop() const { return irisTop_; }
    Float3 BallCentre() const { return ballCentre_; }

  private:
    static Float3 Translation(const tinygltf::Node& node) {
        // tinygltf leaves the vector empty when the file gives no translation, which means no
        // shift.
        if (node.translation.size() != 3) return {0.0f, 0.0f, 0.0f};
        return {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                static_cast<float>(node.translation[2])};
    }
    // Reads one vertex's red, green and blue as 0 to 1. Alpha is dropped but still counts in the
    // step from vertex to vertex: with four components, vertex 2 starts at byte 8 when stored as
    // bytes and at byte 32 when stored as floats.
    static void ReadColour(const tinygltf::Model& model, int accessorIndex, size_t vertex,
                           float out[3]) {
        const auto& accessor = model.accessors.at(accessorIndex);
        const auto& view = model.bufferViews.at(accessor.bufferView);
        const std::uint8_t* data =
            model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
        const int components = accessor.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
        for (int k = 0; k < 3; ++k) {
            // Bytes are normalised, 255 becoming 1; any other component type is read as float.
            if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                out[k] = data[vertex * components + k] / 255.0f;
            } else {
                float v;
                std::memcpy(&v, data + (vertex * components + k) * 4, 4);
                out[k] = v;
            }
        }
    }

    // Both stay 0 when the constructor gives up early.
    float radius_ = 0.0f, irisTop_ = 0.0f;
    Float3 ballCentre_{0.0f, 0.0f, 0.0f};
    // positions_, deltas_ and luma_ run in parallel, one entry per lid vertex, and indices_ points
    // into all three.
    std::vector<Float3> positions_, deltas_;
    std::vector<std::uint32_t> indices_;
    std::vector<float> luma_;
};

constexpr float kLashLuma = 0.3f;  // darker than this reads as a lash line on the skin

// At rest the eye is open: the upper lid clears the whole iris with some white above
// it, and its edge is the dark lash line. Closed, the lids hide every bit of the eyeball
// and the lash line runs across the middle of the eye.
TEST(BakedModels, EyesRestOpenAndCloseUnderALashLine) {
    for (const std::string name :
         {"eye_l_abby", "eye_r_abby", "eye_l_abby_toon", "eye_r_abby_toon"}) {
        SCOPED_TRACE(name);
        const FrontView eye(LoadBakedGlb("Models/FaceParts/" + name + ".glb"));
        const float r = eye.Radius();
        // Every distance below is a multiple of r, so with a radius of 0 the checks would mean
        // nothing.
        ASSERT_GT(r, 0.0f);
        const Float3 c = eye.BallCentre();
        constexpr int kSteps = 60;

        // Down the middle of the open eye, from above the lid to the eyeball's centre.
        float lidBottom = INFINITY, edgeLuma = 1.0f;
        // y falls from 1.3 r above the centre (i = 0) through 0.65 r (i = 30) to the centre (i =
        // 60). Each lid hit overwrites the one before, so what remains is the lid's lowest point
        // and its shade there. If no lid is met at all, edgeLuma stays 1 and the lash check fails.
        for (int i = 0; i <= kSteps; ++i) {
            const float y = c.y + 1.3f * r - 1.3f * r * i / kSteps;
            const FrontView::Hit hit = eye.At(c.x, y, 0.0f);
            if (!hit.isLid) continue;
            lidBottom = y;
            edgeLuma = hit.luma;
        }
        // The margin of a tenth of the radius is the strip of white that must show above the iris.
        EXPECT_GT(lidBottom, eye.IrisTop() + 0.1f * r) << "the open lid reaches down into the iris";
        EXPECT_LT(edgeLuma, kLashLuma) << "the open lid's edge is not dark";

        // Closed: a grid over the eyeball's outline meets only lid.
        int ballSeen = 0;
        // 61 by 61 points over the square around the ball. In the square's corners a ray may pass
        // the ball and meet nothing, which does not count as seeing it.
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j) {
                const float x = c.x + r * (2.0f * i / kSteps - 1.0f);
                const float y = c.y + r * (2.0f * j / kSteps - 1.0f);
                ballSeen += eye.At(x, y, 1.0f).isBall ? 1 : 0;
            }
        EXPECT_EQ(ballSeen, 0) << "points of the eyeball show through the closed lids";
        // The closed lid's line crosses the eye: dark on the middle and on either side.
        for (float across : {-0.5f, 0.0f, 0.5f}) {
            // Scans a column from bottom to top and keeps the darkest lid point and its height.
            // Starting at 1 means a column without any lid fails the lash check.
            float darkest = 1.0f, darkAt = 0.0f;
            for (int j = 0; j <= kSteps; ++j) {
                const float y = c.y + r * (2.0f * j / kSteps - 1.0f);
                const FrontView::Hit hit = eye.At(c.x + across * r, y, 1.0f);
                if (hit.isLid && hit.luma < darkest) {
                    darkest = hit.luma;
                    darkAt = y;
                }
            }
            EXPECT_LT(darkest, kLashLuma) << "no lash line on the closed eye at " << across;
            EXPECT_LT(std::fabs(darkAt - c.y), 0.6f * r) << "the line is off the eye's middle";
        }
        // And the lid above and below the line is skin, not all dark.
        EXPECT_GT(eye.At(c.x, c.y + 0.8f * r, 1.0f).luma, 0.5f);
        // At also reports 1 where there is no lid, but both points lie inside the eyeball's
        // outline, and the grid above has shown that lid covers it.
        EXPECT_GT(eye.At(c.x, c.y - 0.8f * r, 1.0f).luma, 0.5f);
    }
}

TEST(BakedModels, HeadIsSmoothButLight) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const tinygltf::Model model = LoadBakedGlb("Models/Faces/" + c + "_head.glb");
        // Three indices make a triangle, so the bounds below stand for 6000 to 15000 indices.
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
        // The && stops before Get when the flag is absent; a "hidden" that is present but false
        // fails as well.
        EXPECT_TRUE(node->extras.Has("hidden") && node->extras.Get("hidden").Get<bool>());
        const auto& primitive = PrimitiveOf(model, "FaceSurface");
        const auto positions = ReadVec3s(model, primitive.attributes.at("POSITION"));
        const auto indices = ReadIndices(model, primitive.indices);
        using Key = std::tuple<long, long, long>;
        // One spot on the surface may be stored as several vertices, for instance with different
        // normals, and by index their edges would look open. Rounding positions to 1e-4 joins them
        // again: x = 0.12344 becomes 1234.
        auto key = [&](std::uint32_t i) {
            return Key{std::lround(positions[i].x * 1e4f), std::lround(positions[i].y * 1e4f),
                       std::lround(positions[i].z * 1e4f)};
        };
        std::map<std::pair<Key, Key>, int> edgeUses;
        for (size_t t = 0; t < indices.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                Key a = key(indices[t + e]), b = key(indices[t + (e + 1) % 3]);
                // Neighbouring triangles may run along their common edge in opposite directions;
                // sorting the two ends gives both the same key.
                if (b < a) std::swap(a, b);
                ++edgeUses[{a, b}];
            }
        }
        // In a closed surface each edge belongs to exactly two triangles: a tetrahedron's 4
        // triangles have 12 sides that pair up into 6 edges. A count of 1 is the rim of a hole,
        // and 3 or more means an extra sheet is attached.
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
        // The nose only needs its foremost point ahead of 0.05, since its bounds may reach back
        // behind that.
        EXPECT_GT(noseBounds.maxValues.at(2), 0.05);
        const tinygltf::Model head = LoadBakedGlb("Models/Faces/" + c + "_head.glb");
        const auto& cheeks =
            head.accessors.at(PrimitiveOf(head, "Cheeks").attributes.at("POSITION"));
        // Here the smallest z is tested, so the cheeks must lie in front of 0.3 as a whole.
        EXPECT_GT(cheeks.minValues.at(2), 0.3);
    }
}

// Walks the node tree and lists its meshes by node name; a node without a mesh is skipped but its
// children are still visited. Of two nodes with the same name the later one wins. The pointers
// belong to the model, which must outlive the map.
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
    // The array holds the designed models for the whole test, which keeps the mesh pointers
    // collected from them valid.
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
        // Goes by the modelled meshes, so each must be in the file under its node's name;
        // PrimitiveOf reports one that is not.
        for (const auto& [name, mesh] : meshes) {
            SCOPED_TRACE(name);
            const auto& primitive = PrimitiveOf(file, name);
            const int positionAccessor = primitive.attributes.at("POSITION");
            const auto positions = ReadVec3s(file, positionAccessor);
            const auto normals = ReadVec3s(file, primitive.attributes.at("NORMAL"));
            // The file must keep the vertex count and order of the model, because the loop below
            // compares entry by entry.
            ASSERT_EQ(positions.size(), mesh->positions.size());
            ASSERT_EQ(normals.size(), mesh->normals.size());
            float positionError = 0.0f, normalError = 0.0f;
            float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
            for (size_t i = 0; i < positions.size(); ++i) {
                const Float3 p = positions[i], n = normals[i];
                const engine::Vec3 wantP = mesh->positions[i], wantN = mesh->normals[i];
                // Keeps the worst error on any axis. A modelled z of -0.4 stored as 0.40005 comes
                // back as -0.40005, an error of 0.00005 and within the limit.
                positionError = std::max({positionError, std::fabs(p.x - wantP.x),
                                          std::fabs(p.y - wantP.y), std::fabs(-p.z - wantP.z)});
                normalError = std::max({normalError, std::fabs(n.x - wantN.x),
                                        std::fabs(n.y - wantN.y), std::fabs(-n.z - wantN.z)});
                // The bounds are gathered in the file's own axes, so z is not mirrored here as it
                // is above.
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
                // An exact comparison on purpose: a float widens to double without rounding, so
                // the bounds must match the stored numbers to the last bit.
                EXPECT_EQ(accessor.minValues.at(k), lo[k]) << "axis " << k;
                EXPECT_EQ(accessor.maxValues.at(k), hi[k]) << "axis " << k;
            }
        }
    }
}

}  // namespace
}  // namespace baker
