#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    EXPECT_EQ(f.c.Position(), Vec3(1, 2, 1));
    EXPECT_EQ(f.c.EulerAngles(), Vec3(0, 100, 0));
    EXPECT_EQ(f.c.WorldScale(), Vec3(2, 2, 2));
    EXPECT_EQ(f.p.Forward(), Vec3(1, 0, 0));
    EXPECT_EQ(f.c.ToWorld({0, 0, 1}), f.c.LocalToWorld().ApplyToPoint({0, 0, 1}));
    EXPECT_EQ(f.c.ToLocal(f.c.ToWorld({3, -1, 2})), Vec3(3, -1, 2));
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
            EXPECT_EQ(t.WorldScale(), Vec3(1, 1, 1));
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

namespace {

// The world matrix worked out from scratch: the parents' local matrices, outermost
// first, in the order the transform multiplies them.
Mat4 FreshLocalToWorld(const Transform& t) {
    Mat4 local = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}

Quat FreshRotation(const Transform& t) {
    return t.Parent() ? (FreshRotation(*t.Parent()) * t.LocalRotation()).Normalized()
                      : t.LocalRotation();
}

// Every world view of `t` is what working it out afresh gives, to the last bit.
void ExpectFreshWorldPose(const Transform& t, const char* after) {
    SCOPED_TRACE(std::string("after ") + after + ", " + t.Owner().Name());
    const Mat4 expected = FreshLocalToWorld(t);
    const Mat4 world = t.LocalToWorld(), inverse = t.WorldToLocal();
    const Mat4 expectedInverse = expected.Inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(world.m[i], expected.m[i]) << "matrix element " << i;
        EXPECT_EQ(inverse.m[i], expectedInverse.m[i]) << "inverse element " << i;
    }
    const Quat q = t.Rotation(), fresh = FreshRotation(t);
    EXPECT_TRUE(q.x == fresh.x && q.y == fresh.y && q.z == fresh.z && q.w == fresh.w);
    const Vec3 p = t.Position();
    const Vec3 freshPosition = t.Parent()
                                   ? FreshLocalToWorld(*t.Parent()).ApplyToPoint(t.LocalPosition())
                                   : t.LocalPosition();
    EXPECT_TRUE(p.x == freshPosition.x && p.y == freshPosition.y && p.z == freshPosition.z);
}

}  // namespace

// World poses are kept between frames; each change to an object, to any ancestor or
// to the hierarchy itself must show in every descendant's next read.
TEST(Transform, TheWorldPoseIsNeverStaleAfterAChange) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& middle = scene.CreateObject("middle", &root);
    SceneObject& leaf = scene.CreateObject("leaf", &middle);
    SceneObject& other = scene.CreateObject("other");
    SceneObject prefab("prefab");
    SceneObject& prefabChild = prefab.AddDetachedChild("prefab child");
    SceneObject& prefabOther = prefab.AddDetachedChild("prefab other");
    prefabOther.GetTransform().SetLocalEulerAngles({0, 45, 0});
    Transform &r = root.GetTransform(), &m = middle.GetTransform(), &l = leaf.GetTransform(),
              &o = other.GetTransform();
    r.SetLocalPosition({1, 2, 3});
    r.SetLocalEulerAngles({10, 20, 30});
    m.SetLocalScale({2, 0.5f, 1});
    m.SetLocalPosition({0.3f, -1, 4});
    l.SetLocalEulerAngles({-40, 5, 0});
    o.SetLocalPosition({-7, 0, 1});
    prefabChild.GetTransform().SetLocalPosition({0, 1, 0});

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // Loose objects whose world pose was read while they were roots of their own.
    auto looseRead = [](const char* name) {
        auto loose = std::make_unique<SceneObject>(name);
        loose->GetTransform().SetLocalPosition({2, 0, 0});
        (void)loose->GetTransform().WorldToLocal();
        return loose;
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"the root moves",
         [&] {
             r.SetLocalPosition({4, 5, 6});
         }},
        {"the root turns in world space", [&] { r.SetRotation(Quat::Euler(0, 70, 0)); }},
        {"the root is scaled",
         [&] {
             r.SetLocalScale({3, 3, 3});
         }},
        {"the middle turns", [&] { m.SetLocalRotation(Quat::Euler(5, 6, 7)); }},
        {"the middle turns by angles",
         [&] {
             m.SetLocalEulerAngles({0, 0, 90});
         }},
        {"the leaf moves in world space",
         [&] {
             l.SetPosition({9, 8, 7});
         }},
        {"the leaf turns round an axis",
         [&] {
             l.RotateAroundWorldAxis({0, 1, 0}, 33);
         }},
        {"the middle looks at a point",
         [&] {
             m.LookAt({0, 10, 0});
         }},
        {"the middle moves under other", [&] { m.SetParent(&o); }},
        {"other moves",
         [&] {
             o.SetLocalPosition({1, 1, 1});
         }},
        {"the middle goes back, resetting", [&] { m.SetParent(&r, false); }},
        {"the middle becomes a root", [&] { m.SetParent(nullptr); }},
        {"the leaf copies other's pose", [&] { l.CopyLocalPose(o); }},
        {"the prefab is placed under the leaf", [&] { scene.Instantiate(prefab, &leaf); }},
        {"a loose object joins under the leaf",
         [&] { leaf.AdoptDetachedChild(looseRead("joined")); }},
        {"a loose object joins the prefab",
         [&] { prefabOther.AdoptDetachedChild(looseRead("joined prefab")); }},
        {"the middle goes under the root", [&] { m.SetParent(&r); }},
        {"the root moves again",
         [&] {
             r.SetLocalPosition({-1, 0, 2});
         }},
        {"a child is added under the leaf", [&] { leaf.AddDetachedChild("late"); }},
        {"a prefab child moves under another",
         [&] { prefabChild.GetTransform().SetParent(&prefabOther.GetTransform()); }},
        {"the prefab child moves back, resetting",
         [&] { prefabChild.GetTransform().SetParent(&prefab.GetTransform(), false); }},
        {"the prefab turns",
         [&] {
             prefab.GetTransform().SetLocalScale({1, 2, 1});
         }},
    };
    // Every object of the scene and of the prefab, depth first.
    std::function<void(SceneObject&, const std::function<void(Transform&)>&)> visit =
        [&](SceneObject& at, const std::function<void(Transform&)>& fn) {
            fn(at.GetTransform());
            for (size_t i = 0; i < at.ChildCount(); ++i) visit(at.Child(i), fn);
        };
    auto everyObject = [&](const std::function<void(Transform&)>& fn) {
        for (size_t i = 0; i < scene.RootCount(); ++i) visit(scene.Root(i), fn);
        visit(prefab, fn);
    };
    for (const Step& step : steps) {
        // Read everything first, so that every cache is filled before the change.
        everyObject([](Transform& t) { (void)t.WorldToLocal(); });
        step.change();
        everyObject([&](Transform& t) { ExpectFreshWorldPose(t, step.name); });
    }
}
