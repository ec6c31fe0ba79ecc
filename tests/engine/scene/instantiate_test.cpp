/*
 * Checks that instantiating an object copies its whole subtree into a scene, from a template
 * outside any scene or from a live object. Reflected fields are copied, and references to
 * something inside the subtree are redirected to its counterpart in the copy, while others keep
 * their target. Creation calls come after that, so a component sees finished fields in OnCreated,
 * and parts that are inactive get theirs when they are first activated. A journal of lifecycle
 * calls lets the tests compare the exact order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "tests/engine/scene/recorder.h"

using namespace engine;
using engine::testing::AddRecorder;
using engine::testing::Journal;
using engine::testing::Recorder;

namespace {

// Holds one of each kind of serialised field plus runtime state that must not travel.
class Linker : public Component {
    FACESLING_COMPONENT(Linker)
  public:
    Ref<SceneObject> object;
    Ref<Linker> peer;
    Ref<Component> anyComponent;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Vec3 offset;
    std::vector<int> steps;
    std::vector<Ref<SceneObject>> targets;
    int runtimeOnly = 0;  // not reflected
    SceneObject* objectSeenInAwake = nullptr;

    // Decides what a copy receives: a member not visited here, such as runtimeOnly, starts from
    // its default in the new component. A new field that should travel has to be added here.
    void Reflect(FieldVisitor& v) override {
        v.Field("object", object);
        v.Field("peer", peer);
        v.Field("anyComponent", anyComponent);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.List("steps", steps);
        v.List("targets", targets);
    }

  protected:
    // Keeps what the reference pointed at during creation, so a test can tell whether it was
    // already redirected by then.
    void OnCreated() override { objectSeenInAwake = object.Get(); }
};

// Members are built in the order they are declared, and later ones use earlier ones: live needs
// scene, arm needs prefab and hand needs arm. Reordering them would use objects before they exist.
struct Fixture {
    Scene scene;
    SceneObject& live = scene.CreateObject("live");
    SceneObject prefab{"prefab"};
    SceneObject& arm = prefab.AddDetachedChild("arm");
    SceneObject& hand = arm.AddDetachedChild("hand");
    Linker& rootLinker = prefab.AddComponent<Linker>();
    Linker& handLinker = hand.AddComponent<Linker>();

    Fixture() {
        rootLinker.object = &hand;
        rootLinker.peer = &handLinker;
        rootLinker.anyComponent = &handLinker;
        rootLinker.count = 7;
        rootLinker.speed = 2.5f;
        rootLinker.label = "root";
        rootLinker.offset = {1, 2, 3};
        rootLinker.steps = {4, 5};
        // One target lies inside the template and one outside, so a single list covers both the
        // redirected and the kept case.
        rootLinker.targets = {Ref<SceneObject>(&arm), Ref<SceneObject>(&live)};
        rootLinker.runtimeOnly = 99;
        handLinker.object = &live;  // outside the copy: kept
        // The two linkers point at each other, so references both down and up the tree have to be
        // redirected.
        handLinker.peer = &rootLinker;
        arm.SetLayer(5);
        arm.GetTransform().SetLocalPosition({0, 1, 0});
        arm.GetTransform().SetLocalScale({2, 2, 2});
        arm.GetTransform().SetLocalEulerAngles({0, 90, 0});
    }
};

}  // namespace

TEST(Instantiate, CopiesFieldsAndRemapsRefsInsideTheCopyOnly) {
    Fixture f;
    SceneObject& copy = f.scene.Instantiate(f.prefab);
    SceneObject* arm = copy.FindChild("arm");
    SceneObject* hand = copy.FindChild("arm/hand");
    // These checks stop the test on null, because the lines below dereference the pointers.
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(hand, nullptr);
    auto* root = copy.GetComponent<Linker>();
    auto* handLinker = hand->GetComponent<Linker>();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(handLinker, nullptr);

    EXPECT_EQ(root->object.Get(), hand);
    EXPECT_EQ(root->peer.Get(), handLinker);
    EXPECT_EQ(root->anyComponent.Get(), handLinker);
    ASSERT_EQ(root->targets.size(), 2u);
    EXPECT_EQ(root->targets[0].Get(), arm);
    EXPECT_EQ(root->targets[1].Get(), &f.live) << "refs leaving the copy are kept";
    EXPECT_EQ(handLinker->object.Get(), &f.live);
    EXPECT_EQ(handLinker->peer.Get(), root);

    EXPECT_EQ(root->count, 7);
    EXPECT_FLOAT_EQ(root->speed, 2.5f);
    EXPECT_EQ(root->label, "root");
    EXPECT_EQ(root->offset, Vec3(1, 2, 3));
    EXPECT_EQ(root->steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(root->runtimeOnly, 0) << "runtime state starts fresh";

    EXPECT_EQ(arm->Layer(), 5);
    EXPECT_EQ(arm->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(arm->GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(arm->GetTransform().LocalEulerAngles(), Vec3(0, 90, 0));
    EXPECT_EQ(copy.GetScene(), &f.scene);
    EXPECT_EQ(hand->GetScene(), &f.scene);

    // The template is untouched and still points at itself.
    EXPECT_EQ(f.rootLinker.object.Get(), &f.hand);
    EXPECT_EQ(f.prefab.GetScene(), nullptr);
}

TEST(Instantiate, CreationStepsSeeCopiedFieldsAndRunParentFirstBeforeReturning) {
    // Declared before the scene and the template, so it is destroyed after them; the scene and the
    // recorders are handed its address.
    Journal j;
    Scene scene;
    scene.SetService<Journal>(&j);
    SceneObject prefab("prefab");
    AddRecorder(prefab, "root1", j);
    AddRecorder(prefab, "root2", j);
    SceneObject& child = prefab.AddDetachedChild("child");
    AddRecorder(child, "child", j);
    Linker& link = prefab.AddComponent<Linker>();
    link.object = &child;
    EXPECT_TRUE(j.empty()) << "templates get no lifecycle calls";

    SceneObject& copy = scene.Instantiate(prefab);
    // Each component gets OnCreated and then OnEnabled before the next one starts, in the order
    // they were added, and the parent's components come before the child's. No scene step runs in
    // between, so the calls happen inside Instantiate.
    EXPECT_EQ(j, (Journal{"root1.OnCreated", "root1.OnEnabled", "root2.OnCreated",
                          "root2.OnEnabled", "child.OnCreated", "child.OnEnabled"}));
    EXPECT_EQ(copy.GetComponent<Linker>()->objectSeenInAwake, copy.FindChild("child"));
}

TEST(Instantiate, ActiveAndEnabledFlagsTravelAndInactivePartsStayAsleep) {
    Journal j;
    Scene scene;
    scene.SetService<Journal>(&j);
    SceneObject prefab("prefab");
    SceneObject& sleeping = prefab.AddDetachedChild("sleeping");
    sleeping.SetActive(false);
    AddRecorder(sleeping, "sleeping", j);
    Recorder& off = AddRecorder(prefab, "off", j);
    off.SetEnabled(false);

    SceneObject& copy = scene.Instantiate(prefab);
    // A disabled component on an active object is still created but not enabled. The component on
    // the inactive child gets neither call.
    EXPECT_EQ(j, (Journal{"off.OnCreated"}));
    SceneObject* sleepingCopy = copy.FindChild("sleeping");
    ASSERT_NE(sleepingCopy, nullptr);
    EXPECT_FALSE(sleepingCopy->ActiveSelf());
    EXPECT_FALSE(copy.GetComponent<Recorder>()->IsEnabled());
    // Activating the child makes both calls at once, with no scene step needed.
    sleepingCopy->SetActive(true);
    EXPECT_EQ(j, (Journal{"off.OnCreated", "sleeping.OnCreated", "sleeping.OnEnabled"}));
}

TEST(Instantiate, CopyOfALiveObjectIsIndependentAndGoesUnderTheGivenParent) {
    Scene scene;
    SceneObject& original = scene.CreateObject("enemy");
    SceneObject& part = scene.CreateObject("part", &original);
    Linker& link = original.AddComponent<Linker>();
    link.object = &part;
    link.count = 3;
    SceneObject& holder = scene.CreateObject("holder");

    SceneObject& copy = scene.Instantiate(original, &holder);
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(copy.Name(), "enemy");
    Linker* copied = copy.GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    // A live object follows the same rule as a template: its reference to its own child leads to
    // the copied child.
    EXPECT_NE(copied->object.Get(), &part);
    EXPECT_EQ(copied->object.Get(), copy.FindChild("part"));
    copied->count = 10;
    EXPECT_EQ(link.count, 3);
    scene.Destroy(original);
    // The copy's reference survives the destruction of the original because it points at the
    // copy's own part. Had it kept the old target, it would now be empty.
    EXPECT_FALSE(copied->object.IsEmpty());
}

TEST(Instantiate, UnderAnInactiveParentDefersCreationSteps) {
    Journal j;
    Scene scene;
    scene.SetService<Journal>(&j);
    SceneObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject prefab("prefab");
    AddRecorder(prefab, "p", j);
    // The template itself is active, but its copy is not while its parent is inactive, so creation
    // waits until the parent is switched on.
    scene.Instantiate(prefab, &hidden);
    EXPECT_TRUE(j.empty());
    hidden.SetActive(true);
    EXPECT_EQ(j, (Journal{"p.OnCreated", "p.OnEnabled"}));
}
