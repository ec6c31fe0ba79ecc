#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/scene/scene.h"
#include "tests/engine/physics/physics_test_util.h"

using namespace engine;
using engine::testing::ExpectHit;

namespace {

struct HitCase {
    const char* name;
    Ray ray;
    std::optional<RaycastHit> expected;
};

void Check(const BoxCollider& box, const HitCase& c) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool isHit = box.Raycast(c.ray, hit);
    ASSERT_EQ(isHit, c.expected.has_value());
    if (isHit) ExpectHit(hit, c.expected->point, c.expected->normal, c.expected->distance);
}

// A 2 x 2 x 2 box centred at (0, 0, 5).
class BoxFixture : public ::testing::Test {
  protected:
    BoxFixture() {
        SceneObject& o = scene.CreateObject("crate");
        o.GetTransform().SetPosition({0, 0, 5});
        box = &o.AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
    }
    Scene scene;
    BoxCollider* box = nullptr;
};

}  // namespace

TEST_F(BoxFixture, HitsMissesAndRaysFromInside) {
    const HitCase cases[] = {
        {"front face", Ray({0, 0, 0}, {0, 0, 1}), RaycastHit{{0, 0, 4}, {0, 0, -1}, 4}},
        {"top face", Ray({0.5f, 10, 5}, {0, -1, 0}), RaycastHit{{0.5f, 1, 5}, {0, 1, 0}, 9}},
        {"slanted", Ray({-3, 0, 3}, {1, 0, 1}),
         RaycastHit{{-1, 0, 5}, {-1, 0, 0}, 2 * std::sqrt(2.0f)}},
        {"beside", Ray({1.5f, 0, 0}, {0, 0, 1}), std::nullopt},
        {"parallel above", Ray({0, 1.5f, 0}, {0, 0, 1}), std::nullopt},
        {"pointing away", Ray({0, 0, 0}, {0, 0, -1}), std::nullopt},
        {"inside to the side", Ray({0, 0, 5}, {1, 0, 0}), RaycastHit{{1, 0, 5}, {1, 0, 0}, 1}},
        {"inside to the back", Ray({0.2f, 0.3f, 4.5f}, {0, 0, 1}),
         RaycastHit{{0.2f, 0.3f, 6}, {0, 0, 1}, 1.5f}},
    };
    for (const auto& c : cases) Check(*box, c);
}

TEST_F(BoxFixture, TheBoxTurnsWithItsObject) {
    box->GetTransform().SetEulerAngles({0, 45, 0});  // +z turns towards +x
    // The local +x face now faces (0.707, 0, -0.707); its plane is 1 from the centre.
    const float z = 5.0f + 0.3f - std::sqrt(2.0f);
    const float h = std::sqrt(0.5f);
    Check(*box, {"turned", Ray({0.3f, 0, 0}, {0, 0, 1}), RaycastHit{{0.3f, 0, z}, {h, 0, -h}, z}});
}

TEST_F(BoxFixture, CentreAndSizeAreInLocalSpace) {
    box->center = {0, 0, 1};
    box->size = {1, 1, 1};
    box->GetTransform().SetLocalScale({2, 2, 2});
    // Local centre (0,0,1) at scale 2 is world z = 7; half size 1 in world units.
    Check(*box, {"scaled", Ray({0, 0, 0}, {0, 0, 1}), RaycastHit{{0, 0, 6}, {0, 0, -1}, 6}});
}

TEST_F(BoxFixture, NormalsStayPerpendicularUnderAStretchedParent) {
    // A box turned 45 degrees inside a parent stretched 2x along x is a slanted
    // parallelogram: its face normal is not the turned-and-stretched local normal.
    SceneObject& parent = scene.CreateObject("stretch");
    parent.GetTransform().SetLocalScale({2, 1, 1});
    SceneObject& child = scene.CreateObject("slab", &parent);
    child.GetTransform().SetLocalEulerAngles({0, 0, 45});
    auto& slab = child.AddComponent<BoxCollider>();

    const Vec3 n = Vec3{0.5f, 1, 0}.Normalized();  // the +x face's true normal
    const float faceDistance = Vec3::Dot({std::sqrt(0.5f), std::sqrt(0.125f), 0}, n);
    Check(slab,
          {"stretched", Ray(n * 10.0f, -n), RaycastHit{n * faceDistance, n, 10.0f - faceDistance}});
}

TEST_F(BoxFixture, AFlattenedBoxIsNeverHit) {
    box->GetTransform().SetLocalScale({1, 0, 1});
    RaycastHit hit;
    EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
}
