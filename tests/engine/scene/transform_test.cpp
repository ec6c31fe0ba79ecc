/*
 * Checks how local and world poses follow from each other through a parent, and what reparenting
 * does to pose, activity and ownership. A shared fixture supplies a parent that is moved, turned
 * and scaled, so a result that leaves out one of the three comes out wrong. World positions are
 * found by scaling, then turning, then moving the local ones; the inverse runs in the opposite
 * order.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct ParentChild {
    // Declared first because the references below are initialised from it, in order of
    // declaration.
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();

    ParentChild() {
        // Moved, turned +90 about y (so +x goes to -z) and scaled by 2.
        p.SetLocalPosition({1, 2, 3});
        p.SetLocalEulerAngles({0, 90, 0});
        p.SetLocalScale({2, 2, 2});
    }
};

}  // namespace

TEST(Transform, WorldValuesFollowAMovedTurnedScaledParent) {
    ParentChild f;
    f.c.SetLocalPosition({1, 0, 0});
    f.c.SetLocalEulerAngles({0, 10, 0});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2), then moved by (1, 2, 3) to
    // (1, 2, 1).
    EXPECT_EQ(f.c.Position(), Vec3(1, 2, 1));
    EXPECT_EQ(f.c.EulerAngles(), Vec3(0, 100, 0));
    EXPECT_EQ(f.c.LossyScale(), Vec3(2, 2, 2));
    EXPECT_EQ(f.p.Forward(), Vec3(1, 0, 0));
    EXPECT_EQ(f.c.TransformPoint({0, 0, 1}), f.c.LocalToWorld().MultiplyPoint3x4({0, 0, 1}));
    EXPECT_EQ(f.c.InverseTransformPoint(f.c.TransformPoint({3, -1, 2})), Vec3(3, -1, 2));
}

TEST(Transform, SettingWorldValuesKeepsTheParent) {
    ParentChild f;
    // Going back to local: (5, 6, 7) minus (1, 2, 3) is (4, 4, 4), the reverse turn gives (-4, 4,
    // 4), and halving gives the (-2, 2, 2) checked below.
    f.c.SetPosition({5, 6, 7});
    f.c.SetEulerAngles({30, 45, 0});
    EXPECT_EQ(f.child.Parent(), &f.parent);
    EXPECT_EQ(f.c.Position(), Vec3(5, 6, 7));
    EXPECT_EQ(f.c.Rotation(), Quat::Euler(30, 45, 0));
    // The local position is in the parent's scaled, turned frame.
    EXPECT_EQ(f.c.LocalPosition(), Vec3(-2, 2, 2));
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPose) {
    struct Case {
        bool keepWorldPose;
        Vec3 expectedWorld;
        Vec3 expectedLocal;
    };
    // With the pose kept, (4, 0, 0) minus the parent's position is (3, -2, -3), turned back (3,
    // -2, 3), halved (1.5, -1, 1.5). Otherwise (4, 0, 0) is read as local: scaled (8, 0, 0),
    // turned (0, 0, -8), moved (1, 2, -5).
    for (Case tc : {Case{true, {4, 0, 0}, {1.5f, -1, 1.5f}}, Case{false, {1, 2, -5}, {4, 0, 0}}}) {
        ParentChild f;
        SceneObject& loose = f.scene.CreateObject("loose");
        Transform& t = loose.GetTransform();
        t.SetLocalPosition({4, 0, 0});
        t.SetLocalEulerAngles({0, 30, 0});
        t.SetParent(&f.p, tc.keepWorldPose);
        EXPECT_EQ(loose.Parent(), &f.parent);
        EXPECT_EQ(f.p.ChildCount(), 2u);
        EXPECT_EQ(t.Position(), tc.expectedWorld) << tc.keepWorldPose;
        EXPECT_EQ(t.LocalPosition(), tc.expectedLocal) << tc.keepWorldPose;
        if (tc.keepWorldPose) {
            EXPECT_EQ(t.Rotation(), Quat::Euler(0, 30, 0));
            EXPECT_EQ(t.LossyScale(), Vec3(1, 1, 1));
        } else {
            EXPECT_EQ(t.LocalRotation(), Quat::Euler(0, 30, 0));
        }
        // Back to the roots with the world pose kept.
        Vec3 world = t.Position();
        t.SetParent(nullptr, true);
        EXPECT_EQ(loose.Parent(), nullptr);
        EXPECT_EQ(t.Position(), world);
    }
}

TEST(Transform, SetParentRefusesCyclesAndDeadParents) {
    ParentChild f;
    f.p.SetParent(&f.c);
    EXPECT_EQ(f.parent.Parent(), nullptr);
    EXPECT_EQ(f.child.Parent(), &f.parent);

    SceneObject& gone = f.scene.CreateObject("gone");
    f.scene.Destroy(gone);
    LogCapture log;
    f.c.SetLocalPosition({1, 0, 0});
    Vec3 before = f.c.Position();
    // The reference gone can still be used here because its memory stays until a Step, yet as a
    // destroyed parent it is refused. The capture starts after the cycle attempt, so the count
    // covers this call alone.
    f.c.SetParent(&gone.GetTransform());
    EXPECT_EQ(f.child.Parent(), &f.parent);
    EXPECT_EQ(f.c.Position(), before);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"child\" under \"gone\" refused"), 1);
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Scene scene;
    SceneObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject& o = scene.CreateObject("o");
    o.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(o.ActiveInHierarchy());
    o.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(o.ActiveInHierarchy());
    EXPECT_EQ(scene.RootCount(), 2u);
}

TEST(Transform, TemplateChildrenMoveBetweenTemplateParentsButNeverBecomeRoots) {
    // This object belongs to no scene, so its children have no root list to move to, and
    // SetParent(nullptr) is refused with a warning.
    SceneObject prefab("prefab");
    SceneObject& a = prefab.AddDetachedChild("a");
    SceneObject& b = prefab.AddDetachedChild("b");
    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(prefab.ChildCount(), 1u);

    LogCapture log;
    b.GetTransform().SetParent(nullptr);  // would orphan (and free) the object
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(b.Name(), "b");
    EXPECT_EQ(log.Count(LogLevel::Warning, "template object \"b\""), 1);
}

TEST(Transform, LookAtAndRotateAroundWorldAxis) {
    Scene scene;
    Transform& t = scene.CreateObject("o").GetTransform();
    t.SetPosition({0, 0, 0});
    t.LookAt({5, 0, 0});
    EXPECT_EQ(t.Forward(), Vec3(1, 0, 0));
    t.RotateAroundWorldAxis(Vec3::Up(), 90);
    EXPECT_EQ(t.Forward(), Vec3(0, 0, -1));
    t.LookAt({0, 0, 0});  // its own position: keeps the rotation
    EXPECT_EQ(t.Forward(), Vec3(0, 0, -1));
}
