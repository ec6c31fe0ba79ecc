// The layout sidecar that face templates are built from: six parts, each on the face
// surface collider, facing into it, with the right side of the face for left and right.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "tests/tools/asset_baker/baked_assets.h"

namespace baker {
namespace {

using engine::Vec3;

// A missing file arrives here as empty bytes, on which parse throws, so the calling test stops
// instead of checking an empty layout.
nlohmann::json LoadLayout(const std::string& character) {
    const auto& bytes = testing::BakedBytes("Models/Faces/" + character + "_layout.json");
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

// Expects a JSON array of at least three numbers, in x, y, z order.
Vec3 ToVec3(const nlohmann::json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Collider triangles in game space (the file's z flipped back).
std::vector<std::array<Vec3, 3>> ColliderTriangles(const std::string& character) {
    // Yields an empty list if no node is called FaceSurface, so callers assert that it holds
    // something before they cast rays at it.
    const tinygltf::Model model = testing::LoadBakedGlb("Models/Faces/" + character + "_head.glb");
    std::vector<std::array<Vec3, 3>> triangles;
    for (const auto& node : model.nodes) {
        if (node.name != "FaceSurface") continue;
        const auto& primitive = model.meshes.at(node.mesh).primitives.at(0);
        const auto& posAccessor = model.accessors.at(primitive.attributes.at("POSITION"));
        const auto& posView = model.bufferViews.at(posAccessor.bufferView);
        const auto* floats =
            reinterpret_cast<const float*>(model.buffers[0].data.data() + posView.byteOffset);
        const auto& idxAccessor = model.accessors.at(primitive.indices);
        const auto& idxView = model.bufferViews.at(idxAccessor.bufferView);
        // Indices are taken as 16-bit and positions as packed floats, three to a vertex.
        const auto* shorts = reinterpret_cast<const std::uint16_t*>(model.buffers[0].data.data() +
                                                                    idxView.byteOffset);
        auto vertex = [&](size_t i) {
            // Negating one axis also reverses each triangle's winding. RayDistance accepts both
            // windings, so the corners need no reordering.
            return Vec3{floats[i * 3], floats[i * 3 + 1], -floats[i * 3 + 2]};
        };
        // The bound drops an incomplete last triple: with 7 indices, t takes 0 and 3 and two
        // triangles come out.
        for (size_t t = 0; t + 2 < idxAccessor.count; t += 3) {
            triangles.push_back({vertex(shorts[t]), vertex(shorts[t + 1]), vertex(shorts[t + 2])});
        }
    }
    return triangles;
}

// Distance along a unit direction from the origin to the first triangle it crosses.
float RayDistance(const std::vector<std::array<Vec3, 3>>& triangles, Vec3 direction) {
    // Returned unchanged when nothing is hit, which is far too large to pass the distance check in
    // the caller.
    float best = 1e9f;
    for (const auto& [a, b, c] : triangles) {
        // Möller–Trumbore intersection: u and v are the hit's weights along the two edges from a,
        // and t is the distance along the ray, in scene units because the direction has length
        // one.
        const Vec3 e1 = b - a, e2 = c - a;
        const Vec3 h = Vec3::Cross(direction, e2);
        const float det = Vec3::Dot(e1, h);
        // A determinant near zero means the ray runs parallel to the triangle's plane, and the
        // divisions below would blow up. Taking the absolute value keeps triangles of either
        // facing.
        if (std::fabs(det) < 1e-9f) continue;
        // The ray starts at the origin, so the vector from a to the start is just minus a.
        const Vec3 s = Vec3::Zero() - a;
        const float u = Vec3::Dot(s, h) / det;
        const Vec3 q = Vec3::Cross(s, e1);
        const float v = Vec3::Dot(direction, q) / det;
        const float t = Vec3::Dot(e2, q) / det;
        // Inside the triangle both weights are at least 0 and sum to at most 1; for example u =
        // 0.7 and v = 0.4 lies beyond the far edge. t > 0 leaves out surfaces behind the start,
        // such as the back of the head.
        if (u >= 0 && v >= 0 && u + v <= 1 && t > 0) best = std::min(best, t);
    }
    return best;
}

// Compared as a whole with what the layout lists, so a missing part, an extra one or a wrong type
// each fail. Note that the part named lip has the type Mouth.
const std::map<std::string, std::string> kTypeOfPart = {{"nose", "Nose"},
                                                        {"lip", "Mouth"},
                                                        {"eye_l", "Eye_Left"},
                                                        {"eye_r", "Eye_Right"},
                                                        {"eyebrow_l", "Eyebrow_Left"},
                                                        {"eyebrow_r", "Eyebrow_Right"}};

TEST(FaceLayout, ListsEveryPartOnceWithItsTypeAndModel) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const auto layout = LoadLayout(c);
        EXPECT_EQ(layout["character"], c);
        EXPECT_EQ(layout["faceSurfaceNode"], "FaceSurface");
        std::map<std::string, std::string> found;
        for (const auto& part : layout["parts"]) {
            found[part["part"].get<std::string>()] = part["type"].get<std::string>();
            // The model reference carries no extension: the layout holds
            // Models/FaceParts/nose_abby, while the baked file is nose_abby.glb.
            EXPECT_EQ(part["model"],
                      "Models/FaceParts/" + part["part"].get<std::string>() + "_" + c);
        }
        EXPECT_EQ(found, kTypeOfPart);
    }
}

TEST(FaceLayout, PartsSitOnTheColliderAndFaceIntoIt) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const auto triangles = ColliderTriangles(c);
        ASSERT_FALSE(triangles.empty());
        const auto layout = LoadLayout(c);
        for (const auto& part : layout["parts"]) {
            SCOPED_TRACE(part["part"].get<std::string>());
            const Vec3 position = ToVec3(part["position"]);
            EXPECT_LT(position.z, -0.5f) << "on the front of the face";
            // The ray from the head's origin through the part meets the collider at the distance
            // the part should have. A part at distance 0.90 passes if the surface lies between
            // 0.87 and 0.93 on that line.
            const float onCollider = RayDistance(triangles, position.Normalized());
            EXPECT_NEAR(position.Magnitude(), onCollider, 0.03f);
            // Forward (+z turned by the rotation) points level and into the head.
            const Vec3 forward = engine::Quat::Euler(ToVec3(part["rotation"])) * Vec3::Forward();
            // The height is dropped so that a part above or below the origin is still expected to
            // face level, not tilted toward the centre. A dot product above 0.95 allows about 18
            // degrees between the two directions.
            const Vec3 inward = Vec3{-position.x, 0.0f, -position.z}.Normalized();
            EXPECT_GT(Vec3::Dot(forward, inward), 0.95f);
            EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
        }
    }
}

TEST(FaceLayout, LeftPartsSitOnTheViewersRightAndRightPartsMirrorThem) {
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        std::map<std::string, Vec3> positions;
        const auto layout = LoadLayout(c);
        for (const auto& part : layout["parts"]) {
            positions[part["part"].get<std::string>()] = ToVec3(part["position"]);
        }
        for (const std::string part : {"eye", "eyebrow"}) {
            const Vec3 left = positions[part + "_l"];
            const Vec3 right = positions[part + "_r"];
            // The sign fixes the side: the face looks toward -z, so positive x is on the right for
            // someone looking at it. The 0.1 also keeps the pair from both sitting on the middle
            // line, where the mirror checks below would pass trivially.
            EXPECT_GT(left.x, 0.1f);
            EXPECT_NEAR(right.x, -left.x, 1e-4f);
            EXPECT_NEAR(right.y, left.y, 1e-4f);
            EXPECT_NEAR(right.z, left.z, 1e-4f);
        }
        EXPECT_NEAR(positions["nose"].x, 0.0f, 1e-4f);
        // Top to bottom: eyebrows, eyes, nose, lips.
        EXPECT_GT(positions["eyebrow_l"].y, positions["eye_l"].y);
        EXPECT_GT(positions["eye_l"].y, positions["nose"].y);
        EXPECT_GT(positions["nose"].y, positions["lip"].y);
    }
}

TEST(FaceLayout, EveryPartCanBeAimedAtFromTheAimCentre) {
    // The aiming swings a part 45 degrees sideways and -15..55 degrees up from the origin.
    for (const std::string c : {"abby", "abby_toon"}) {
        SCOPED_TRACE(c);
        const auto layout = LoadLayout(c);
        for (const auto& part : layout["parts"]) {
            SCOPED_TRACE(part["part"].get<std::string>());
            const Vec3 n = ToVec3(part["position"]).Normalized();
            // Angle away from the x = 0 plane, in degrees: n.x = 0.5 gives 30.
            const float horizontal = std::asin(n.x) * 57.29578f;
            // Elevation within the y-z plane. The face is on the -z side, so -n.z is positive
            // there: n = (0, 0.6, -0.8) gives atan(0.75), about 37 degrees.
            const float vertical = std::atan(n.y / -n.z) * 57.29578f;
            // The limits sit inside the aiming range by 5 degrees sideways, 3 at the bottom and 5
            // at the top, so a part is never right at the edge of the swing.
            EXPECT_LT(std::fabs(horizontal), 40.0f);
            EXPECT_GT(vertical, -12.0f);
            EXPECT_LT(vertical, 50.0f);
        }
    }
}

}  // namespace
}  // namespace baker

namespace baker {
namespace {

engine::Quat GameRotationOf(const tinygltf::Node& node) {
    // glTF leaves the rotation out when a node has none, and tinygltf then holds an empty list.
    if (node.rotation.size() != 4) return engine::Quat::Identity();
    // The file's z is mirrored: (x, y, z, w) there is (-x, -y, z, w) here.
    return {-static_cast<float>(node.rotation[0]), -static_cast<float>(node.rotation[1]),
            static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])};
}

// The reference points into the model, so the model must outlive it. When no node matches, the
// shared empty node has no rotation and GameRotationOf turns it into the identity.
const tinygltf::Node& NodeNamed(const tinygltf::Model& model, const std::string& name) {
    for (const auto& node : model.nodes) {
        if (node.name == name) return node;
    }
    ADD_FAILURE() << "no node " << name;
    static const tinygltf::Node kNone;
    return kNone;
}

// Placed where the layout says, each eyeball looks straight out of the screen, and the
// catch-light sits up and to the viewer's left on both eyes.
TEST(FaceLayout, PlacedEyesLookAtTheViewer) {
    for (const std::string c : {"abby", "abby_toon"}) {
        const auto layout = LoadLayout(c);
        for (const auto& part : layout["parts"]) {
            const std::string name = part["part"];
            // Matches at position 0 only, so this is a prefix test. The underscore matters:
            // eyebrow_l starts with "eye" but not with "eye_".
            if (name.rfind("eye_", 0) != 0) continue;
            SCOPED_TRACE(name + "_" + c);
            const tinygltf::Model model =
                testing::LoadBakedGlb("Models/FaceParts/" + name + "_" + c + ".glb");
            const engine::Quat onFace = engine::Quat::Euler(ToVec3(part["rotation"]));
            // Parent rotation first, then the child's. The layout turns each eye to follow the
            // curve of the face, and the eyeball's own rotation has to undo that turn for the gaze
            // to come out straight.
            const engine::Quat eyeball = onFace * GameRotationOf(NodeNamed(model, "Eyeball"));
            // The model's front is +z in the file and therefore -z here, which is why Back, not
            // Forward, is the direction of the gaze. The 0.02 between two unit vectors is a little
            // over one degree.
            const Vec3 gaze = eyeball * Vec3::Back();
            EXPECT_LT(Vec3::Distance(gaze, Vec3::Back()), 0.02f);
            // The highlight's rotation is relative to the eyeball, so it is applied after the
            // eyeball's. Both eyes are held to the same signs: a highlight mirrored along with the
            // eye would fail on one of them.
            const Vec3 light =
                eyeball * GameRotationOf(NodeNamed(model, "Highlight")) * Vec3::Back();
            EXPECT_LT(light.x, -0.1f);
            EXPECT_GT(light.y, 0.1f);
            EXPECT_LT(light.z, -0.5f);
        }
    }
}

}  // namespace
}  // namespace baker
