#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Records every lifecycle call into a shared journal, tagged with its name.
class Recorder : public Component {
    FACESLING_COMPONENT(Recorder)
public:
    Recorder() = default;
    Recorder(std::string t, std::vector<std::string>* j) : tag(std::move(t)), journal(j) {}
    std::string tag = "r";
    std::vector<std::string>* journal = nullptr;
    std::function<void(Recorder&)> onUpdate;

protected:
    void Note(const char* what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

Recorder& AddRecorder(SceneObject& o, std::string tag, std::vector<std::string>& journal) {
    return o.AddComponent<Recorder>(std::move(tag), &journal);
}

}  // namespace

TEST(Lifecycle, FirstFramesRunInTheFixedOrder) {
    std::vector<std::string> j;  // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& o = scene.CreateObject("a");
    AddRecorder(o, "a", j);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    scene.Step(1.0f / 60);
    scene.Step(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                           "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyDuringUpdateIsImmediateAndSafe) {
    std::vector<std::string> j;  // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    Ref<SceneObject> bref(b);
    AddRecorder(a, "a", j).onUpdate = [&](Recorder& self) { scene.Destroy(self.Owner()); };
    AddRecorder(b, "b", j);
    scene.Step(0.016f);
    EXPECT_FALSE(bref.IsEmpty());
    Ref<SceneObject> aref;
    EXPECT_TRUE(aref.IsEmpty());
    scene.Step(0.016f);
    EXPECT_EQ(scene.RootCount(), 1u);
}
