/*
 * Checks the searches for components by type and for objects by name. Both scene-wide searches
 * pass over objects that are inactive themselves or through an ancestor, while a search from an
 * object by path still reaches them.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "tests/engine/scene/recorder.h"

using namespace engine;
using engine::testing::Recorder;

namespace {

class Marker : public Component {
    FACESLING_COMPONENT(Marker)
  public:
    // Tells the markers apart, so a test can see which one a search reached first.
    int id = 0;
};

Marker& AddMarker(SceneObject& o, int id) {
    Marker& m = o.AddComponent<Marker>();
    m.id = id;
    return m;
}

}  // namespace

TEST(Find, FindObjectOfTypeIsDepthFirstInSceneOrderAndSkipsInactive) {
    Scene scene;
    SceneObject& first = scene.CreateObject("first");
    SceneObject& hiddenChild = scene.CreateObject("hidden", &first);
    SceneObject& deep = scene.CreateObject("deep", &hiddenChild);
    SceneObject& sibling = scene.CreateObject("sibling", &first);
    SceneObject& second = scene.CreateObject("second");
    AddMarker(deep, 1);
    AddMarker(sibling, 2);
    AddMarker(second, 3);

    ASSERT_NE(scene.FindFirst<Marker>(), nullptr);
    EXPECT_EQ(scene.FindFirst<Marker>()->id, 1) << "depth first: the child's subtree wins";
    // Only the parent of "deep" is switched off; "deep" keeps its own flag but drops out with it,
    // so the search moves on to marker 2.
    hiddenChild.SetActive(false);
    EXPECT_EQ(scene.FindFirst<Marker>()->id, 2) << "an inactive ancestor hides it";
    first.SetActive(false);
    EXPECT_EQ(scene.FindFirst<Marker>()->id, 3);
    std::vector<Marker*> all = scene.FindAll<Marker>();
    ASSERT_EQ(all.size(), 1u);
    // A destroyed object is gone from searches at once, without a scene step in between.
    scene.Destroy(second);
    EXPECT_EQ(scene.FindFirst<Marker>(), nullptr);
    EXPECT_EQ(scene.FindFirst<Recorder>(), nullptr);
}

TEST(Find, FindObjectAndFindChildByName) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& arm = scene.CreateObject("arm", &root);
    SceneObject& hand = scene.CreateObject("hand", &arm);
    EXPECT_EQ(scene.FindObject("hand"), &hand);
    // FindChild takes a path of names separated by slashes, starting below the object, while
    // FindObject takes a bare name at any depth.
    EXPECT_EQ(root.FindChild("arm/hand"), &hand);
    EXPECT_EQ(root.FindChild("arm/foot"), nullptr);
    EXPECT_EQ(root.FindChild(""), nullptr);
    arm.SetActive(false);
    EXPECT_EQ(scene.FindObject("hand"), nullptr);
    EXPECT_EQ(root.FindChild("arm/hand"), &hand) << "FindChild sees inactive children";
}
