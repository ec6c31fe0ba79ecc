/*
 * Casts rays at a sphere of radius 1 centred on z = 5 and compares the results with values worked
 * out by hand. The fixture builds a new scene for each test, so a test may move, scale or disable
 * the sphere without affecting the next one.
 */
#include "engine/physics/sphere_collider.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/scene.h"
#include "tests/engine/physics/physics_test_util.h"

using namespace engine;
using engine::testing::ExpectHit;

namespace {

struct HitCase {
    const char* name;
    Ray ray;
    std::optional<RaycastHit> expected;  // nullopt: a miss
};

class SphereFixture : public ::testing::Test {
  protected:
    SphereFixture() {
        SceneObject& o = scene.CreateObject("ball");
        o.GetTransform().SetPosition({0, 0, 5});
        sphere = &o.AddComponent<SphereCollider>();
        sphere->radius = 1.0f;
    }
    void Check(const HitCase& c) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool isHit = sphere->Raycast(c.ray, hit);
        // A mismatch returns from Check here, so expected is read below only when both sides agree
        // on a hit; a caller's loop still goes on to its next case.
        ASSERT_EQ(isHit, c.expected.has_value());
        if (isHit) ExpectHit(hit, c.expected->point, c.expected->normal, c.expected->distance);
    }
    Scene scene;
    SphereCollider* sphere = nullptr;
};

}  // namespace

TEST_F(SphereFixture, HitsMissesAndRaysFromInside) {
    // Off centre at x = 0.6, the sphere's half depth is sqrt(1 - 0.36) = 0.8, so the ray enters at
    // z = 5 - 0.8 = 4.2 with normal (0.6, 0, -0.8). The direction of length 7 still expects
    // distance 4: distances are in world units, not multiples of the direction.
    const HitCase cases[] = {
        {"head on", Ray({0, 0, 0}, {0, 0, 1}), RaycastHit{{0, 0, 4}, {0, 0, -1}, 4}},
        {"off centre", Ray({0.6f, 0, 0}, {0, 0, 1}),
         RaycastHit{{0.6f, 0, 4.2f}, {0.6f, 0, -0.8f}, 4.2f}},
        {"grazing", Ray({1, 0, 0}, {0, 0, 1}), RaycastHit{{1, 0, 5}, {1, 0, 0}, 5}},
        {"unnormalised direction", Ray({0, 0, 0}, {0, 0, 7}), RaycastHit{{0, 0, 4}, {0, 0, -1}, 4}},
        {"beside", Ray({1.5f, 0, 0}, {0, 0, 1}), std::nullopt},
        {"pointing away", Ray({0, 0, 0}, {0, 0, -1}), std::nullopt},
        {"from beyond, away", Ray({0, 0, 7}, {0, 0, 1}), std::nullopt},
        // Inside: the ray leaves through the far side, normal pointing outward.
        {"inside from centre", Ray({0, 0, 5}, {1, 0, 0}), RaycastHit{{1, 0, 5}, {1, 0, 0}, 1}},
        {"inside off centre", Ray({0, 0, 4.5f}, {0, 0, 1}), RaycastHit{{0, 0, 6}, {0, 0, 1}, 1.5f}},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(SphereFixture, TheCentreAndRadiusFollowTheTransform) {
    sphere->center = {0, 1, 0};
    sphere->radius = 0.5f;
    sphere->GetTransform().SetPosition({0, 0, 10});
    sphere->GetTransform().SetLocalScale({1, 3, 2});  // largest axis scales the radius
    // The local centre is scaled per axis before the position is added, so y = 1 * 3. The radius
    // is 0.5 * 3 = 1.5, which puts the near side at z = 10 - 1.5 = 8.5.
    EXPECT_EQ(sphere->WorldCenter(), (Vec3{0, 3, 10}));
    EXPECT_FLOAT_EQ(sphere->WorldRadius(), 1.5f);
    Check({"scaled", Ray({0, 3, 0}, {0, 0, 1}), RaycastHit{{0, 3, 8.5f}, {0, 0, -1}, 8.5f}});
}

TEST_F(SphereFixture, MaxDistanceLimitsTheHitAndInfinityDoesNot) {
    RaycastHit hit;
    // No hit can give a negative distance, so this value shows whether a miss wrote to the hit.
    hit.distance = -7;
    EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 3.9f));
    EXPECT_FLOAT_EQ(hit.distance, -7);  // a miss leaves the hit alone
    // The limit is inclusive: the near side is at exactly 4.
    EXPECT_TRUE(sphere->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));

    sphere->GetTransform().SetPosition({0, 0, 10000});
    EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100.0f));
    ASSERT_TRUE(sphere->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Floats near 10000 are about 0.001 apart, so the tolerance is wider than ExpectHit's default.
    EXPECT_NEAR(hit.distance, 9999.0f, 1e-2f);
}

TEST_F(SphereFixture, DisabledInactiveAndDegenerateCasesNeverHit) {
    RaycastHit hit;
    const Ray ahead({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit));
    EXPECT_FALSE(sphere->Raycast(ahead, hit, -1.0f));
    sphere->SetEnabled(false);
    EXPECT_FALSE(sphere->Raycast(ahead, hit));
    // Each switch is turned back on before the next check, so every miss below has a single cause.
    sphere->SetEnabled(true);
    sphere->Owner().SetActive(false);
    EXPECT_FALSE(sphere->Raycast(ahead, hit));
    sphere->Owner().SetActive(true);
    sphere->radius = 0.0f;
    EXPECT_FALSE(sphere->Raycast(ahead, hit));
}
