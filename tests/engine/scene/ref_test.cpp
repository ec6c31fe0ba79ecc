/*
 * Checks that a Ref reads empty as soon as its target is destroyed, and that it refuses targets of
 * another kind. Destroy ends the target for a Ref at once; the memory goes later, in a Step, and
 * the Ref must read empty on both sides of that point.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "tests/engine/scene/recorder.h"

using namespace engine;
using engine::testing::Journal;
using engine::testing::Recorder;

namespace {

class Other : public Component {
    FACESLING_COMPONENT(Other)
};

}  // namespace

TEST(Ref, ReadsEmptyTheMomentItsTargetIsDestroyedAndAfterTheMemoryGoes) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent);
    Recorder& rec = child.AddComponent<Recorder>();
    Ref<SceneObject> childRef(child);
    Ref<Recorder> recRef(rec);
    // A Ref to a derived component converts to one of its base and follows the same target.
    Ref<Component> baseRef(recRef);
    ASSERT_EQ(recRef.Get(), &rec);
    ASSERT_EQ(baseRef.Get(), &rec);

    // Destroying the parent also ends the child and its component, so three Refs empty at once.
    scene.Destroy(parent);
    EXPECT_TRUE(childRef.IsEmpty());
    EXPECT_TRUE(recRef.IsEmpty());
    EXPECT_TRUE(baseRef.IsEmpty());
    EXPECT_FALSE(static_cast<bool>(recRef));
    EXPECT_EQ(recRef.Get(), nullptr);

    Ref<Recorder> copied = recRef;
    EXPECT_TRUE(copied.IsEmpty());
    scene.Step(0.016f);  // memory released here
    EXPECT_TRUE(recRef.IsEmpty());
    EXPECT_EQ(recRef.operator->(), nullptr);
}

TEST(Ref, DestroyingOneComponentEmptiesOnlyItsRefs) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Ref<Recorder> a(o.AddComponent<Recorder>());
    Ref<Other> b(o.AddComponent<Other>());
    Ref<SceneObject> obj(o);
    scene.Destroy(*a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(b.IsEmpty());
    EXPECT_FALSE(obj.IsEmpty());
}

TEST(Ref, AssignChecksTheTargetKind) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Other& other = o.AddComponent<Other>();
    Ref<Recorder> r;
    // Assign goes through the untyped base, so the kind is checked at run time. Null is accepted
    // and leaves the Ref empty.
    RefBase& base = r;
    EXPECT_FALSE(base.Assign(&other)) << "an Other is not a Recorder";
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(base.Assign(&o));
    EXPECT_TRUE(base.Assign(nullptr));
    Recorder& rec = o.AddComponent<Recorder>();
    EXPECT_TRUE(base.Assign(&rec));
    EXPECT_EQ(r.Get(), &rec);
    EXPECT_STREQ(r.ExpectedKind(), "Recorder");
}
