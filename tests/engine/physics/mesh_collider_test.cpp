#include "engine/physics/mesh_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "tests/engine/physics/physics_test_util.h"

using namespace engine;
using engine::testing::ExpectHit;

namespace {

constexpr float kDeg = 0.017453292519943295f;
constexpr Vec3 kRadii{0.8f, 1.0f, 0.9f};  // a head: narrower than tall, a little deep
constexpr int kSegments = 24;             // 15 degrees each, offset half a step
constexpr int kRings = 15;                // odd: the equator runs through a band

// A faceted ellipsoid head. Longitude is measured from -z (the face) and starts half
// a segment off, so straight ahead, behind and to each side sit in the middle of a
// flat quad: those quads' corners share one z (or x), so the hits there are exact.
std::shared_ptr<Mesh> MakeHeadMesh() {
    std::vector<Vec3> positions;
    for (int ring = 0; ring <= kRings; ++ring) {
        float lat = (-90.0f + 180.0f * ring / kRings) * kDeg;
        for (int seg = 0; seg < kSegments; ++seg) {
            float lon = (seg + 0.5f) * (360.0f / kSegments) * kDeg;
            positions.push_back({kRadii.x * std::cos(lat) * std::sin(lon), kRadii.y * std::sin(lat),
                                 -kRadii.z * std::cos(lat) * std::cos(lon)});
        }
    }
    std::vector<std::uint32_t> indices;
    for (int ring = 0; ring < kRings; ++ring)
        for (int seg = 0; seg < kSegments; ++seg) {
            auto at = [](int r, int s) {
                return static_cast<std::uint32_t>(r * kSegments + s % kSegments);
            };
            indices.insert(indices.end(),
                           {at(ring, seg), at(ring + 1, seg), at(ring + 1, seg + 1), at(ring, seg),
                            at(ring + 1, seg + 1), at(ring, seg + 1)});
        }
    auto mesh = std::make_shared<Mesh>("head");
    mesh->SetPositions(std::move(positions));
    mesh->SetIndices(std::move(indices));  // pole triangles are degenerate; rays skip them
    return mesh;
}

// Where the flat quads straight ahead/behind (z) and at the sides (x) lie.
const float kBandCos = std::cos(6.0f * kDeg) * std::cos(7.5f * kDeg);
const float kFrontZ = kRadii.z * kBandCos;  // 0.887413
const float kSideX = kRadii.x * kBandCos;   // 0.788812

struct HitCase {
    const char* name;
    Ray ray;
    std::optional<RaycastHit> expected;
};

class HeadFixture : public ::testing::Test {
  protected:
    HeadFixture() {
        head = &scene.CreateObject("head");
        collider = &head->AddComponent<MeshCollider>();
        collider->SetSharedMesh(MakeHeadMesh());
    }
    void Check(const HitCase& c, float maxDistance = Collider::kInfinity) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool isHit = collider->Raycast(c.ray, hit, maxDistance);
        ASSERT_EQ(isHit, c.expected.has_value());
        if (isHit) ExpectHit(hit, c.expected->point, c.expected->normal, c.expected->distance);
    }
    Scene scene;
    SceneObject* head = nullptr;
    MeshCollider* collider = nullptr;
};

}  // namespace

TEST_F(HeadFixture, HitsTheNearestFaceWithItsNormalTowardsTheRay) {
    const HitCase cases[] = {
        {"face on", Ray({0, 0, -5}, {0, 0, 1}),
         RaycastHit{{0, 0, -kFrontZ}, {0, 0, -1}, 5 - kFrontZ}},
        {"back of the head", Ray({0, 0, 5}, {0, 0, -1}),
         RaycastHit{{0, 0, kFrontZ}, {0, 0, 1}, 5 - kFrontZ}},
        {"left ear", Ray({-5, 0, 0}, {1, 0, 0}),
         RaycastHit{{-kSideX, 0, 0}, {-1, 0, 0}, 5 - kSideX}},
        {"beside the head", Ray({0.9f, 0, -5}, {0, 0, 1}), std::nullopt},
        {"over the head", Ray({0, 1.1f, -5}, {0, 0, 1}), std::nullopt},
        {"looking away", Ray({0, 0, -5}, {0, 0, -1}), std::nullopt},
        // From inside, the far wall is hit from behind: its normal faces back at the ray.
        {"from inside", Ray({0, 0, 0}, {0, 0, 1}),
         RaycastHit{{0, 0, kFrontZ}, {0, 0, -1}, kFrontZ}},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(HeadFixture, ASlantedHitLiesOnTheShellAndOnItsTriangle) {
    Ray ray({0, 0, -5}, Vec3{0.3f, 0.45f, 5}.Normalized());
    RaycastHit hit;
    ASSERT_TRUE(collider->Raycast(ray, hit));
    const Vec3 unit{hit.point.x / kRadii.x, hit.point.y / kRadii.y, hit.point.z / kRadii.z};
    EXPECT_LE(unit.Magnitude(), 1.0f + 1e-5f);  // facets lie just inside the ellipsoid
    EXPECT_GT(unit.Magnitude(), std::cos(12.0f * kDeg));
    EXPECT_LT(hit.point.z, 0.0f);  // the front, not the back

    const auto& p = collider->SharedMesh()->Positions();
    const auto& idx = collider->SharedMesh()->Indices();
    ASSERT_GE(hit.triangleIndex, 0);
    Vec3 a = p[idx[hit.triangleIndex * 3]], b = p[idx[hit.triangleIndex * 3 + 1]],
         c = p[idx[hit.triangleIndex * 3 + 2]];
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    if (Vec3::Dot(n, ray.direction) > 0) n = -n;
    EXPECT_EQ(hit.normal, n);
    EXPECT_NEAR(Vec3::Dot(hit.point - a, n), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Distance(hit.point, ray.origin), hit.distance, 1e-5f);
}

TEST_F(HeadFixture, TheTransformPlacesTheTriangles) {
    head->GetTransform().SetPosition({1, 2, 10});
    head->GetTransform().SetLocalScale({2, 2, 2});
    head->GetTransform().SetEulerAngles({0, 90, 0});  // the local +x side now faces -z
    const float z = 10 - 2 * kSideX;
    Check({"turned and scaled", Ray({1, 2, 0}, {0, 0, 1}), RaycastHit{{1, 2, z}, {0, 0, -1}, z}});

    head->GetTransform().SetPosition({1, 2, 11});  // moving it after a cast moves the hit
    Check({"moved", Ray({1, 2, 0}, {0, 0, 1}), RaycastHit{{1, 2, z + 1}, {0, 0, -1}, z + 1}});
}

TEST_F(HeadFixture, AnEditedMeshIsCastAgainstAfresh) {
    Check({"before", Ray({0, 0, -5}, {0, 0, 1}),
           RaycastHit{{0, 0, -kFrontZ}, {0, 0, -1}, 5 - kFrontZ}});
    auto mesh = collider->SharedMesh();
    std::vector<Vec3> bigger = mesh->Positions();
    for (auto& v : bigger) v *= 2.0f;
    mesh->SetPositions(bigger);
    Check({"after", Ray({0, 0, -5}, {0, 0, 1}),
           RaycastHit{{0, 0, -2 * kFrontZ}, {0, 0, -1}, 5 - 2 * kFrontZ}});
}

TEST_F(HeadFixture, MaxDistanceLimitsAndInfinityReachesFar) {
    const Ray ahead({0, 0, -5}, {0, 0, 1});
    const float d = 5 - kFrontZ;
    Check({"short", ahead, std::nullopt}, d - 0.01f);
    Check({"just enough", ahead, RaycastHit{{0, 0, -kFrontZ}, {0, 0, -1}, d}}, d + 0.01f);
    head->GetTransform().SetPosition({0, 0, 5000});
    RaycastHit hit;
    ASSERT_TRUE(collider->Raycast(ahead, hit));
    EXPECT_NEAR(hit.distance, 5005 - kFrontZ, 1e-2f);
}

TEST(MeshCollider, WithoutItsOwnMeshItUsesTheMeshRenderers) {
    Scene scene;
    SceneObject& o = scene.CreateObject("head");
    auto& collider = o.AddComponent<MeshCollider>();
    RaycastHit hit;
    EXPECT_FALSE(collider.Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit));  // nothing to hit yet
    o.AddComponent<MeshRenderer>().SetSharedMesh(MakeHeadMesh());
    ASSERT_TRUE(collider.Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit));
    ExpectHit(hit, {0, 0, -kFrontZ}, {0, 0, -1}, 5 - kFrontZ);
}

TEST(MeshCollider, AQuadGivesExactNumbersFromBothSides) {
    Scene scene;
    auto quad = std::make_shared<Mesh>("quad");
    quad->SetPositions({{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2}});
    quad->SetIndices({0, 1, 2, 0, 2, 3});
    auto& collider = scene.CreateObject("q").AddComponent<MeshCollider>();
    collider.SetSharedMesh(quad);
    RaycastHit hit;
    ASSERT_TRUE(collider.Raycast(Ray({0.25f, 0.5f, 0}, {0, 0, 1}), hit));
    ExpectHit(hit, {0.25f, 0.5f, 2}, {0, 0, -1}, 2);
    EXPECT_EQ(hit.triangleIndex, 1);
    ASSERT_TRUE(collider.Raycast(Ray({0.25f, -0.5f, 3}, {0, 0, -1}), hit));
    ExpectHit(hit, {0.25f, -0.5f, 2}, {0, 0, 1}, 1);
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_FALSE(collider.Raycast(Ray({1.01f, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(collider.Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));  // parallel to it
}

// A closed faceted head whose seam (a column of shared edges) runs straight down the
// middle of the face, as a mirrored model's does. Rays aimed at the centre along the
// seam cross edges only; each must stop on the front, never slip through to the back.
TEST(MeshCollider, RaysAlongASeamOfSharedEdgesHitTheNearSide) {
    constexpr int kSeamSegments = 32, kSeamRings = 21;
    std::vector<Vec3> positions;
    for (int ring = 0; ring <= kSeamRings; ++ring) {
        float lat = (-90.0f + 180.0f * ring / kSeamRings) * kDeg;
        for (int seg = 0; seg < kSeamSegments; ++seg) {
            float lon = seg * (360.0f / kSeamSegments) * kDeg;  // segment 0 is the seam
            positions.push_back({seg == 0 ? 0.0f : 0.8f * std::cos(lat) * std::sin(lon),
                                 std::sin(lat), -0.9f * std::cos(lat) * std::cos(lon)});
        }
    }
    std::vector<std::uint32_t> indices;
    for (int ring = 0; ring < kSeamRings; ++ring)
        for (int seg = 0; seg < kSeamSegments; ++seg) {
            auto at = [](int r, int s) {
                return static_cast<std::uint32_t>(r * kSeamSegments + s % kSeamSegments);
            };
            indices.insert(indices.end(),
                           {at(ring, seg), at(ring + 1, seg), at(ring + 1, seg + 1), at(ring, seg),
                            at(ring + 1, seg + 1), at(ring, seg + 1)});
        }
    auto mesh = std::make_shared<Mesh>("seamed head");
    mesh->SetPositions(std::move(positions));
    mesh->SetIndices(std::move(indices));
    Scene scene;
    auto& collider = scene.CreateObject("head").AddComponent<MeshCollider>();
    collider.SetSharedMesh(mesh);

    int slipped = 0;
    for (float deg = -70.0f; deg <= 70.0f; deg += 0.1f) {
        // Off the seam by no more than rounding puts there (the aim's sine of -90).
        for (float x : {0.0f, 4e-8f, -4e-8f, 3e-7f, -3e-7f}) {
            const Vec3 out = Vec3{x, std::sin(deg * kDeg), -std::cos(deg * kDeg)}.Normalized();
            for (float distance : {1.0f, 9.0f, 40.0f}) {
                RaycastHit hit;
                const bool isHit = collider.Raycast(Ray(out * distance, -out), hit);
                if (!isHit || hit.point.z >= 0.0f) ++slipped;
            }
        }
    }
    EXPECT_EQ(slipped, 0) << "rays along the seam missed the front of the head";
}

// The collider looks for triangles in the mesh's own space and tests them in world
// space. Placing the same vertices in the world by hand (an unmoved object) must give
// the very same hits, bit for bit, however the object is turned, stretched, mirrored
// or moved away. The rays come from all round and run through vertices, where only
// shared edges and corners are crossed.
TEST(MeshCollider, AMovedOrTurnedMeshHitsAsItsVerticesPlacedByHand) {
    struct Pose {
        const char* name;
        Vec3 position, euler, scale;
    };
    const Pose poses[] = {
        {"turned and scaled", {1, 2, 10}, {20, 35, -10}, {2, 2, 2}},
        {"stretched", {0, 0, 0}, {0, 90, 0}, {0.5f, 3, 1.2f}},
        {"far away", {3000, -2000, 5000}, {5, 0, 0}, {1, 1, 1}},
        {"mirrored", {0, 1, 0}, {0, 0, 30}, {-1, 1, 1}},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        Scene scene;
        SceneObject& moved = scene.CreateObject("moved");
        auto& movedCollider = moved.AddComponent<MeshCollider>();
        movedCollider.SetSharedMesh(MakeHeadMesh());
        moved.GetTransform().SetPosition(pose.position);
        moved.GetTransform().SetEulerAngles(pose.euler);
        moved.GetTransform().SetLocalScale(pose.scale);
        const Mat4 toWorld = moved.GetTransform().LocalToWorld();

        auto placed = MakeHeadMesh();
        std::vector<Vec3> world = placed->Positions();
        for (Vec3& v : world) v = toWorld.ApplyToPoint(v);
        placed->SetPositions(world);
        auto& placedCollider = scene.CreateObject("placed").AddComponent<MeshCollider>();
        placedCollider.SetSharedMesh(placed);

        const Vec3 centre = toWorld.ApplyToPoint({0, 0, 0});
        int hits = 0;
        for (int i = 0; i < 26; ++i) {
            const Vec3 from =
                centre + Vec3{std::sin(i * 1.3f) * std::cos(i * 0.7f), std::cos(i * 1.3f),
                              std::sin(i * 1.3f) * std::sin(i * 0.7f)} *
                             8.0f;
            for (size_t v = 0; v < world.size(); v += 5) {
                const Ray ray(from, world[v] - from);
                RaycastHit a, b;
                const bool isHitA = movedCollider.Raycast(ray, a);
                const bool isHitB = placedCollider.Raycast(ray, b);
                ASSERT_EQ(isHitA, isHitB) << "ray " << i << " to vertex " << v;
                if (!isHitA) continue;
                ++hits;
                ASSERT_EQ(a.triangleIndex, b.triangleIndex) << "ray " << i << " to vertex " << v;
                EXPECT_EQ(a.distance, b.distance);
                EXPECT_TRUE(a.point.x == b.point.x && a.point.y == b.point.y &&
                            a.point.z == b.point.z);
            }
        }
        EXPECT_GT(hits, 1000);
    }
}

// Squashed flat, the object's transform has no inverse; rays still meet the disc.
TEST_F(HeadFixture, ASquashedFlatMeshIsStillHit) {
    head->GetTransform().SetPosition({0, 3, 0});
    head->GetTransform().SetLocalScale({1, 0, 1});
    Check({"from above", Ray({0.3f, 8, 0.2f}, {0, -1, 0}),
           RaycastHit{{0.3f, 3, 0.2f}, {0, 1, 0}, 5}});
    Check({"from below", Ray({-0.4f, 0, 0.1f}, {0, 1, 0}),
           RaycastHit{{-0.4f, 3, 0.1f}, {0, -1, 0}, 3}});
    Check({"beside it", Ray({0.9f, 8, 0}, {0, -1, 0}), std::nullopt});
}
