/*
 * Checks the transform helpers that set one component of a position, scale or angle, and the one
 * that copies local values from another transform. The child hangs under a parent that the tests
 * move or scale, so that world and local values differ and a helper working in the wrong space
 * gives a wrong number. Values are compared with a small tolerance because they pass through float
 * conversions.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/core/transform_extension.h"

using engine::Vec3;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformExtensionTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    engine::Transform& parent = scene.CreateObject("parent").GetTransform();
    // Uses parent in its initialiser, so the order scene, parent, t must be kept.
    engine::Transform& t = scene.CreateObject("child", &parent.Owner()).GetTransform();
};

}  // namespace

TEST_F(TransformExtensionTest, OneComponentSettersKeepTheOthers) {
    // With this parent, world (1, 2, 3) is local (-4.5, 1, 1.5), so mixing up the two spaces can't
    // pass unnoticed.
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    struct Case {
        const char* name;
        void (*set)(engine::Transform&, float);
        Vec3 (engine::Transform::*read)() const;
        Vec3 expected;
    };
    const Case cases[] = {
        {"world x", game::SetPositionX, &engine::Transform::Position, {5, 2, 3}},
        {"world y", game::SetPositionY, &engine::Transform::Position, {1, 5, 3}},
        {"world z", game::SetPositionZ, &engine::Transform::Position, {1, 2, 5}},
        {"local x", game::SetLocalPosX, &engine::Transform::LocalPosition, {5, 2, 3}},
        {"local y", game::SetLocalPosY, &engine::Transform::LocalPosition, {1, 5, 3}},
        {"local z", game::SetLocalPosZ, &engine::Transform::LocalPosition, {1, 2, 5}},
        {"scale x", game::SetLocalScaleX, &engine::Transform::LocalScale, {5, 2, 3}},
        {"scale y", game::SetLocalScaleY, &engine::Transform::LocalScale, {1, 5, 3}},
        {"scale z", game::SetLocalScaleZ, &engine::Transform::LocalScale, {1, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The getter under test also decides which value is seeded with (1, 2, 3), so each row
        // starts clean in its own space whatever the row before it left.
        if (c.read == &engine::Transform::Position)
            t.SetPosition({1, 2, 3});
        else if (c.read == &engine::Transform::LocalPosition)
            t.SetLocalPosition({1, 2, 3});
        else
            t.SetLocalScale({1, 2, 3});
        c.set(t, 5.0f);
        ExpectNear((t.*c.read)(), c.expected);
    }
}

TEST_F(TransformExtensionTest, EulerSetterKeepsTheOtherAngles) {
    t.SetLocalEulerAngles({0, 20, 7});
    // The three setters run one after another on the same transform, so each check also covers the
    // angles set earlier.
    game::SetLocalEulerAngleX(t, -15);
    ExpectNear(t.LocalEulerAngles(), {345, 20, 7});  // -15 read back in [0, 360)

    game::SetLocalEulerAngleY(t, 40);
    ExpectNear(t.LocalEulerAngles(), {345, 40, 7});
    game::SetLocalEulerAngleZ(t, 90);
    ExpectNear(t.LocalEulerAngles(), {345, 40, 90});
}

TEST_F(TransformExtensionTest, CopyLocallyFromKeepsItsOwnParent) {
    engine::Transform& source = scene.CreateObject("source").GetTransform();
    source.SetLocalPosition({4, 5, 6});
    source.SetLocalScale({2, 3, 4});
    source.SetLocalEulerAngles({10, 20, 30});
    // Only the parent is moved: the copied local position stays (4, 5, 6) while the world x
    // becomes 100 + 4 = 104.
    parent.SetLocalPosition({100, 0, 0});

    game::CopyLocallyFrom(t, source);
    EXPECT_EQ(t.Parent(), &parent);
    ExpectNear(t.LocalPosition(), {4, 5, 6});
    ExpectNear(t.LocalScale(), {2, 3, 4});
    ExpectNear(t.LocalEulerAngles(), {10, 20, 30});
    ExpectNear(t.Position(), {104, 5, 6});
}
