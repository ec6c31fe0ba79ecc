// Scene and prefab files: nested prefabs and cross references load and instantiate
// with the right targets; every malformed file gives one clear error and loads nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/json_scene_builder.h"
#include "engine/io/resources.h"
#include "engine/io/scene_file_reader.h"
#include "engine/io/scene_file_writer.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/register_ui_components.h"
#include "io_test_components.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using iotest::Face;
using iotest::Part;

// Holds what a load needs: the registry of component types, the resources that read files under
// the test assets root, and a scene that loads through them. A test either goes through
// scene_.LoadScene or gives text straight to a SceneFileReader.
class SceneFileTest : public ::testing::Test {
  protected:
    SceneFileTest()
        : registry_(iotest::MakeRegistry()), resources_(iotest::AssetsRoot(), &registry_) {
        // The builder is a temporary that is gone after this statement, so what it installs must
        // not depend on it. From here on scene_ can load scenes by name.
        engine::JsonSceneBuilder(resources_).InstallOn(scene_);
    }

    // Checks the Player hierarchy (an instance of Prefabs/Faces/abby) and its refs.
    void ExpectAbby(SceneObject& abby) {
        // A failed ASSERT leaves just this helper, and the calling test goes on. The count is
        // asserted because Child(0) and Child(1) are used right after it.
        ASSERT_EQ(abby.ChildCount(), 2u);
        SceneObject& left = abby.Child(0);
        SceneObject& right = abby.Child(1);
        EXPECT_EQ(left.Name(), "LeftEye");
        EXPECT_EQ(right.Name(), "RightEye");
        EXPECT_TRUE(left.ActiveSelf());
        EXPECT_FALSE(right.ActiveSelf());
        EXPECT_EQ(left.GetTransform().LocalPosition(), engine::Vec3(-1, 0, 0));
        EXPECT_EQ(left.GetTransform().LocalScale(), engine::Vec3(0.5f, 0.5f, 0.5f))
            << "the prefab's own transform keys stay unless overridden";
        // The right eye is inactive, yet its transform, components and refs are checked like those
        // of the left: being inactive delays waking, not loading.
        EXPECT_EQ(right.GetTransform().LocalEulerAngles(), engine::Vec3(0, 90, 0));

        // Refs are compared by address with the children of the object passed in. A ref that still
        // pointed at the template, or at the object it was copied from, would fail here even
        // though the names and values match.
        Face* face = abby.GetComponent<Face>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->leftEye.Get(), left.GetComponent<Part>())
            << "a ref to an object picks its Part";
        EXPECT_EQ(face->rightEye.Get(), right.GetComponent<Part>());
        ASSERT_EQ(face->parts.size(), 2u);
        EXPECT_EQ(face->parts[0].Get(), &left);
        EXPECT_EQ(face->parts[1].Get(), &right);

        // Each eye holds two kinds of inner ref: its Part refers to itself, and the pupil's Part
        // refers up to the eye object. Both have to lead to this eye and not to the other one,
        // although the two have the same content.
        for (SceneObject* eye : {&left, &right}) {
            Part* eyePart = eye->GetComponent<Part>();
            ASSERT_EQ(eye->ChildCount(), 1u);
            Part* pupil = eye->Child(0).GetComponent<Part>();
            EXPECT_EQ(eyePart->self.Get(), eyePart)
                << "refs inside a nested prefab follow the copy";
            EXPECT_EQ(pupil->home.Get(), eye);
            EXPECT_EQ(eyePart->mode, iotest::Mode::Wobble);
            EXPECT_FLOAT_EQ(eyePart->weight, 0.25f);
            EXPECT_EQ(eye->Child(0).Layer(), 5);
        }
    }

    // Declaration order matters: resources_ is built with a pointer to registry_, and scene_ loads
    // through resources_. Members are destroyed in reverse, so the scene goes first while the
    // other two still exist.
    engine::ComponentRegistry registry_;
    engine::Resources resources_;
    engine::Scene scene_;
};

TEST_F(SceneFileTest, NestedPrefabsAndCrossReferencesLoadAndInstantiate) {
    EXPECT_EQ(scene_.GetService<engine::Resources>(), &resources_);
    LogCapture log;
    ASSERT_TRUE(scene_.LoadScene("GameScene"));
    // The message after << is evaluated only when the check fails, so Lines()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    ASSERT_EQ(scene_.RootCount(), 3u);
    SceneObject& manager = scene_.Root(0);
    SceneObject& player = scene_.Root(1);
    SceneObject& loose = scene_.Root(2);
    EXPECT_EQ(player.Name(), "Player") << "the instance's name override wins";
    EXPECT_EQ(player.GetTransform().LocalPosition(), engine::Vec3(0, 2, 5));
    ExpectAbby(player);

    // The manager is root 0 and its targets are roots 1 and 2, so these refs can be resolved only
    // once the later roots exist.
    Face* managerFace = manager.GetComponent<Face>();
    EXPECT_EQ(managerFace->leftEye.Get(), loose.GetComponent<Part>());
    ASSERT_EQ(managerFace->parts.size(), 2u);
    EXPECT_EQ(managerFace->parts[0].Get(), &player) << "a ref to a nested instance's root";
    // An empty ref keeps its slot in the list: the size is still 2, and the positions of the other
    // entries do not shift.
    EXPECT_TRUE(managerFace->parts[1].IsEmpty());
    Part* loosePart = loose.GetComponent<Part>();
    EXPECT_FALSE(loosePart->IsEnabled());
    EXPECT_EQ(loosePart->home.Get(), &player);
    EXPECT_EQ(loosePart->tint, engine::Color(1, 0.5f, 0, 1));

    // Woken once, only where active: the right eye's object is inactive.
    EXPECT_EQ(player.Child(0).GetComponent<Part>()->awakeCalls, 1);
    EXPECT_EQ(player.Child(1).GetComponent<Part>()->awakeCalls, 0);

    // The asset field shares the cached template.
    Face* playerFace = player.GetComponent<Face>();
    ASSERT_TRUE(playerFace->spare);
    EXPECT_EQ(playerFace->spare.Get(), resources_.LoadPrefab("Prefabs/Eye"));
    // The asset remembers the path without an extension, the same spelling that LoadPrefab takes.
    EXPECT_EQ(playerFace->spare.Path(), "Prefabs/Eye");

    // Instantiating the live object remaps every internal ref to the copy.
    SceneObject& copy = scene_.Instantiate(player);
    ExpectAbby(copy);
    // ExpectAbby has tied the copy's refs to the copy's own children; this adds that the source
    // and the copy do not share a left eye.
    EXPECT_NE(copy.GetComponent<Face>()->leftEye.Get(), playerFace->leftEye.Get());
}

// A template and a live object differ in two ways checked here: the template belongs to no scene,
// and OnCreated has not run on its Parts. Instantiating makes a separate live copy, whose active
// left eye then counts one wake.
TEST_F(SceneFileTest, PrefabTemplatesInstantiateIntoTheScene) {
    std::shared_ptr<SceneObject> abby = resources_.LoadPrefab("Prefabs/Faces/abby");
    ASSERT_TRUE(abby);
    EXPECT_EQ(abby->GetScene(), nullptr) << "the cached template is not live";
    EXPECT_EQ(abby->Child(0).GetComponent<Part>()->awakeCalls, 0);
    SceneObject& live = scene_.Instantiate(*abby);
    ExpectAbby(live);
    EXPECT_EQ(live.Child(0).GetComponent<Part>()->awakeCalls, 1);
    EXPECT_EQ(resources_.LoadPrefab("Prefabs/Faces/abby.json"),
              resources_.LoadPrefab("Prefabs/Faces/abby.json"));
}

TEST_F(SceneFileTest, AsyncLoadReplacesEverythingAtTheEndOfTheFrame) {
    ASSERT_TRUE(scene_.LoadScene("GameScene"));
    // A Ref tests true while its object lives and false once it is destroyed, so it can be asked
    // after the swap, when a plain pointer would dangle.
    engine::Ref<SceneObject> old = &scene_.Root(0);
    int completions = 0;
    // Adding the bool counts successful loads alone: a callback with false leaves 0, and two
    // successful ones would give 2. The lambda holds completions by reference, so the variable
    // must live until the frame has run.
    scene_.LoadSceneAsync("Other", [&](bool loaded) { completions += loaded; });
    EXPECT_EQ(scene_.RootCount(), 3u) << "nothing changes until the frame ends";
    EXPECT_TRUE(old);
    // The requested load takes effect within this one frame, callback included; the checks above
    // it see the old scene and those below see the new one.
    engine::FrameDriver(scene_).RunFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(old) << "every object of the old scene is gone";
    ASSERT_EQ(scene_.RootCount(), 1u);
    EXPECT_EQ(scene_.Root(0).Name(), "OtherRoot");
    EXPECT_EQ(scene_.LoadedSceneName(), "Other");
}

TEST_F(SceneFileTest, ABrokenOrMissingSceneFileLogsOneErrorAndKeepsTheCurrentScene) {
    ASSERT_TRUE(scene_.LoadScene("Other"));
    // Three ways to fail: a file with bad content, a name without a file, and a path with ".." in
    // it. The last one names a scene that exists, so it fails because of its path.
    for (const char* name : {"Broken", "Missing", "../Scenes/Other"}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so the count of two below covers this load alone.
        LogCapture log;
        EXPECT_FALSE(scene_.LoadScene(name));
        ASSERT_EQ(scene_.RootCount(), 1u);
        EXPECT_EQ(scene_.Root(0).Name(), "OtherRoot");
        // One line from the file's loading, plus the scene's own summary line.
        ASSERT_EQ(log.Count(LogLevel::Error, ""), 2);
        // Order matters: the line about the file comes first and the scene's summary second. The
        // first must name the Scenes/ folder, the second repeats the name exactly as it was passed
        // in.
        EXPECT_NE(log.Lines()[0].text.find("Scenes/"), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[1].text, "Scene \"" + std::string(name) +
                                           "\" could not be loaded; the current scene stays.");
    }
    // The captures in the loop ended with their passes, so the broken scene is loaded once more to
    // look at the exact text of its error.
    LogCapture log;
    EXPECT_FALSE(scene_.LoadScene("Broken"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Scenes/Broken.json: /objects/0/components/0/fields/weight: expected a "
                        "number, got a text"));
}

// The text is a std::string because one case builds its brackets by repetition. The error is
// compared in full, so a change of wording in the reader has to be made here too.
struct BadFile {
    const char* what;
    std::string text;
    const char* error;  // the whole error text
};

TEST_F(SceneFileTest, MalformedFilesGiveOneClearErrorAndLoadNothing) {
    // Paths in the errors count from 0: numbers/1 is the second element, the text "2". The
    // parser's column counts from 1, and column 28 is the second comma. Byte 528 counts from 0:
    // the 19 characters before the brackets open 3 levels, so the 510th bracket, at 19 + 509 =
    // 528, opens level 513.
    const BadFile cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A",, } ]})",
         "t.json: (document): not valid JSON: parse error at line 1, column 28: syntax error while "
         "parsing object key - unexpected ','; expected string literal"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {"wrong field type",
         R"({"objects": [{"components": [{"type": "Part", "fields": {"count": 2.5}}]}]})",
         "t.json: /objects/0/components/0/fields/count: expected an integer, got a number"},
        {"dangling reference",
         R"({"objects": [{"id": 1, "children": [{"components": [{"type": "Part", "fields": {"home": {"ref": 9}}}]}]}]})",
         "t.json: /objects/0/children/0/components/0/fields/home/ref: dangling reference: no "
         "object with id 9 in this file"},
        {"unknown field",
         R"({"objects": [{"components": [{"type": "Part", "fields": {"wieght": 1}}]}]})",
         "t.json: /objects/0/components/0/fields/wieght: unknown field \"wieght\" for Part"},
        {"unknown enum name",
         R"({"objects": [{"components": [{"type": "Part", "fields": {"mode": "Dance"}}]}]})",
         "t.json: /objects/0/components/0/fields/mode: unknown value \"Dance\" (expected one of "
         "Still, Wobble, Spin)"},
        {"wrong list element",
         R"({"objects": [{"components": [{"type": "Part", "fields": {"numbers": [1, "2"]}}]}]})",
         "t.json: /objects/0/components/0/fields/numbers/1: expected an integer, got a text"},
        {"ref to an object without the type",
         R"({"objects": [{"id": 1}, {"components": [{"type": "Part", "fields": {"self": {"ref": 1}}}]}]})",
         "t.json: /objects/1/components/0/fields/self: object 1 (\"Object\") has nothing of the "
         "referenced type Part"},
        {"duplicate id", R"({"objects": [{"id": 1}, {"id": 1}]})",
         "t.json: /objects/1/id: id 1 is used twice"},
        {"vector of the wrong size", R"({"objects": [{"transform": {"position": [1, 2]}}]})",
         "t.json: /objects/0/transform/position: expected [x, y, z], got an array"},
        {"missing nested prefab", R"({"objects": [{"prefab": "Prefabs/Nope"}]})",
         "t.json: /objects/0/prefab: prefab \"Prefabs/Nope\" could not be loaded"},
        {"prefab including itself", R"({"objects": [{"prefab": "Prefabs/Loop"}]})",
         "t.json: /objects/0/prefab: prefab \"Prefabs/Loop\" could not be loaded"},
        {"no objects", R"({"version": 1})", "t.json: (document): missing \"objects\""},
        {"future version", R"({"version": 2, "objects": []})",
         "t.json: /version: unsupported version (this game reads version 1)"},
        {"number too large for a float",
         R"({"objects": [{"components": [{"type": "Part", "fields": {"dir": [0, 1e39, 0]}}]}]})",
         "t.json: /objects/0/components/0/fields/dir/1: number out of range"},
        {"unknown object key", R"({"objects": [{"nmae": "A"}]})",
         "t.json: /objects/0/nmae: unknown key \"nmae\""},
        {"nesting deeper than any scene, refused before parsing",
         R"({"objects": [{"x": )" + std::string(600, '[') + std::string(600, ']') + "}]}",
         "t.json: (document): objects and arrays nest deeper than 512 levels (at byte 528)"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;  // nested loaders log their own lines; the reader logs none
        // A new reader for each case, so no error is left over from the case before. It gets
        // resources_ because two cases name nested prefabs, which must be looked up before they
        // can fail.
        engine::SceneFileReader reader(registry_, &resources_);
        EXPECT_FALSE(reader.ReadScene(c.text, "t.json"));
        // Asserted because the next line dereferences the error.
        ASSERT_TRUE(reader.Error());
        EXPECT_EQ(reader.Error()->Text(), c.error);
    }
    EXPECT_EQ(scene_.RootCount(), 0u);

    // A hostile nesting depth is refused rather than recursed into.
    std::string deep = R"({"objects": [)";
    // Each round opens an object and an array, so the text nests 2 + 2 * 1000 = 2002 levels.
    for (int i = 0; i < 1000; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 1000; ++i) deep += "]}";
    deep += "]}";
    engine::SceneFileReader reader(registry_, &resources_);
    EXPECT_FALSE(reader.ReadScene(deep, "deep.json"));
    // Looks for words that the limit on JSON levels and the limit on objects have in common, so
    // the test does not fix which of the two refuses the text.
    EXPECT_NE(reader.Error()->message.find("nest deeper than"), std::string::npos);
}

// Files written with the UI's earlier type and field names are refused, not half read.
// The earlier names are spelled in pieces so that the tree holds none of them whole.
TEST(SceneFileUiNames, EarlierUiTypeAndFieldNamesAreRefused) {
    // Needs no scene and no assets, so it is a plain TEST with a registry holding just the UI
    // components. The readers below get no resources, as none of the texts names a prefab.
    engine::ComponentRegistry registry;
    engine::RegisterUiComponents(registry);
    // Wraps one component in one object, so the errors below always start at
    // /objects/0/components/0.
    auto component = [](const std::string& json) {
        return R"({"objects": [{"components": [)" + json + "]}]}";
    };
    struct Refused {
        std::string what, text, error;
    };
    auto oldType = [&](const std::string& name) {
        return Refused{
            name, component(R"({"type": ")" + name + R"("})"),
            "t.json: /objects/0/components/0/type: unknown component type \"" + name + "\""};
    };
    // The type is a known one and the value is a pair of numbers, as the current fields accept
    // further down, so the name alone is the reason for the refusal.
    auto oldField = [&](const std::string& name) {
        return Refused{name,
                       component(R"({"type": "UiRect", "fields": {")" + name + R"(": [1, 2]}})"),
                       "t.json: /objects/0/components/0/fields/" + name + ": unknown field \"" +
                           name + "\" for UiRect"};
    };
    const Refused cases[] = {
        oldType(std::string("Rect") + "Transform"),
        oldType(std::string("HorizontalLayout") + "Group"),
        oldType(std::string("ScreenSpace") + "Camera"),
        oldField(std::string("anchored") + "Position"),
        oldField(std::string("size") + "Delta"),
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneFileReader reader(registry, nullptr);
        EXPECT_FALSE(reader.ReadScene(c.text, "t.json"));
        ASSERT_TRUE(reader.Error());
        EXPECT_EQ(reader.Error()->Text(), c.error);
    }
    // The counter-check: the same wrapper and registry accept the current names. Without it, the
    // refusals above could also come from a type that was never registered.
    engine::SceneFileReader reader(registry, nullptr);
    EXPECT_TRUE(reader.ReadScene(
        component(
            R"({"type": "UiRect", "fields": {"anchorOffset": [1, 2], "sizeBeyondAnchors": [3, 4]}})"),
        "t.json"));
}

// A chain of `objects` objects, each the only child of the one before.
std::string NestedChain(int objects) {
    // For 2 objects the first loop adds {"children": [ and then {}, the second closes once, and
    // the result is {"objects": [{"children": [{}]}]}. The innermost object has no children key.
    // With 0 objects the list is empty.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) text += i + 1 < objects ? R"({"children": [)" : "{}";
    for (int i = 1; i < objects; ++i) text += "]}";
    return text + "]}";
}

// The path of the deepest object of such a chain, as errors name it.
std::string ChainPath(int objects) {
    // The first object is counted by /objects/0, so 3 objects give
    // /objects/0/children/0/children/0. Use the same count as for NestedChain to name its deepest
    // object.
    std::string path = "/objects/0";
    for (int i = 1; i < objects; ++i) path += "/children/0";
    return path;
}

TEST_F(SceneFileTest, LayersAndNestingAreReadUpToTheirLimitsAndRefusedJustPast) {
    struct Bound {
        const char* what;
        std::string text;
        std::string error;  // empty when the file reads
    };
    // A chain of n objects nests 2n + 1 JSON levels, so 130 objects make 261, well below the 512
    // allowed for the text. The refusal therefore comes from the limit on objects. The root is not
    // counted: 129 objects are 128 levels below it.
    const Bound cases[] = {
        {"the first layer", R"({"objects": [{"layer": 0}]})", ""},
        {"the last layer", R"({"objects": [{"layer": 31}]})", ""},
        {"one below the first layer", R"({"objects": [{"layer": -1}]})",
         "t.json: /objects/0/layer: expected a layer number 0..31"},
        {"one past the last layer", R"({"objects": [{"layer": 32}]})",
         "t.json: /objects/0/layer: expected a layer number 0..31"},
        {"a layer that is not a whole number", R"({"objects": [{"layer": 1.5}]})",
         "t.json: /objects/0/layer: expected a layer number 0..31"},
        {"objects nested 128 levels below the root", NestedChain(129), ""},
        {"objects nested 129 levels below the root", NestedChain(130),
         "t.json: " + ChainPath(130) + ": objects nest deeper than 128 levels"},
    };
    for (const Bound& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneFileReader reader(registry_, &resources_);
        auto roots = reader.ReadScene(c.text, "t.json");
        if (c.error.empty()) {
            // Error() is dereferenced only if the read failed, since the message is not evaluated
            // otherwise.
            ASSERT_TRUE(roots) << reader.Error()->Text();
            ASSERT_EQ(roots->size(), 1u);
        } else {
            EXPECT_FALSE(roots);
            ASSERT_TRUE(reader.Error());
            EXPECT_EQ(reader.Error()->Text(), c.error);
        }
    }
    // What was read is what the file said: the last layer, and the deepest object.
    engine::SceneFileReader reader(registry_, &resources_);
    auto layered = reader.ReadScene(R"({"objects": [{"layer": 31}]})", "t.json");
    ASSERT_TRUE(layered);
    EXPECT_EQ((*layered)[0]->Layer(), 31);
    auto deep = reader.ReadScene(NestedChain(129), "t.json");
    ASSERT_TRUE(deep);
    int levels = 0;
    // Counts steps, not objects: 129 objects take 128 steps down. The walk uses plain pointers
    // into the tree that deep owns, so deep has to stay alive until it ends.
    for (SceneObject* o = (*deep)[0].get(); o->ChildCount() > 0; o = &o->Child(0)) ++levels;
    EXPECT_EQ(levels, 128);
}

// A ref to an object alone takes its first component that fits the field. An index, counted from
// 0, picks a later one, and "component" names the type outright. In a list of objects the same
// form means the object itself.
TEST_F(SceneFileTest, ReferenceFormsPickTheirTargets) {
    // Object 1 holds two Parts and a Face; object 2 holds the referring Faces.
    const char* text = R"({"objects": [
        {"id": 1, "components": [{"type": "Part", "fields": {"label": "first"}},
                                 {"type": "Face"},
                                 {"type": "Part", "fields": {"label": "second"}}]},
        {"id": 2, "components": [
            {"type": "Face", "fields": {"leftEye": {"ref": 1}, "rightEye": {"ref": 1, "index": 1}}},
            {"type": "Face", "fields": {"leftEye": {"ref": 1, "component": "Part", "index": 1},
                                        "parts": [{"ref": 2}, {"ref": 1}]}}]}]})";
    engine::SceneFileReader reader(registry_, &resources_);
    auto roots = reader.ReadScene(text, "refs.json");
    ASSERT_TRUE(roots) << reader.Error()->Text();
    SceneObject& one = *(*roots)[0];
    SceneObject& two = *(*roots)[1];
    // Object 2 has two Faces, so they are taken by position, in the order of the file. The casts
    // hold because the text gives it no other component type.
    auto& a = static_cast<Face&>(two.ComponentAt(0));
    auto& b = static_cast<Face&>(two.ComponentAt(1));
    EXPECT_EQ(a.leftEye->label, "first");
    // Object 1 holds Part, Face, Part. Index 1 gives the second Part; counted over all components
    // it would hit the Face, which does not fit.
    EXPECT_EQ(a.rightEye->label, "second") << "index counts components that fit the field";
    EXPECT_EQ(b.leftEye->label, "second");
    EXPECT_EQ(b.parts[0].Get(), &two) << "references may point backwards or forwards";
    EXPECT_EQ(b.parts[1].Get(), &one);

    LogCapture log;
    // Here object 1 has just a Face and no Part. The "number 2" in the error is the index from the
    // file, and "Object" is the name of an object whose file gives none.
    EXPECT_FALSE(reader.ReadScene(
        R"({"objects": [{"id": 1, "components": [{"type": "Face", "fields": {"leftEye": {"ref": 1, "component": "Part", "index": 2}}}]}]})",
        "refs.json"));
    EXPECT_EQ(
        reader.Error()->Text(),
        "refs.json: /objects/0/components/0/fields/leftEye: object 1 (\"Object\") has no Part "
        "number 2");
}

// An id belongs to an object written in this file, so the eyes have none to refer to. The ref
// names the instance by id and then goes down by child name; with "component" it ends at a
// component, without it at the object.
TEST_F(SceneFileTest, ChildPathsReachInsideNestedPrefabInstances) {
    // Object 1 is a copy of the abby prefab; its eyes come from the prefab, not this file.
    const char* text = R"({"objects": [
        {"id": 1, "prefab": "Prefabs/Faces/abby"},
        {"components": [{"type": "Face", "fields": {
            "leftEye": {"ref": 1, "child": "LeftEye", "component": "Part"},
            "parts": [{"ref": 1, "child": "RightEye"}]}}]}]})";
    engine::SceneFileReader reader(registry_, &resources_);
    auto roots = reader.ReadScene(text, "child.json");
    ASSERT_TRUE(roots) << reader.Error()->Text();
    SceneObject& abby = *(*roots)[0];
    auto* face = (*roots)[1]->GetComponent<Face>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->leftEye.Get(), abby.FindChild("LeftEye")->GetComponent<Part>());
    ASSERT_EQ(face->parts.size(), 1u);
    // The right eye is inactive in this prefab and is found all the same, both by the path in the
    // file and by FindChild.
    EXPECT_EQ(face->parts[0].Get(), abby.FindChild("RightEye"));

    LogCapture log;
    EXPECT_FALSE(reader.ReadScene(
        R"({"objects": [{"id": 1, "prefab": "Prefabs/Faces/abby"},
            {"components": [{"type": "Face", "fields": {"leftEye": {"ref": 1, "child": "Nose"}}}]}]})",
        "child.json"));
    // The error path ends at the child key, not at the field, because the id itself was found.
    // "Abby" is the name that comes from the prefab, as the file sets none.
    EXPECT_EQ(reader.Error()->Text(),
              "child.json: /objects/1/components/0/fields/leftEye/child: object 1 (\"Abby\") has "
              "no child \"Nose\"");
}

TEST_F(SceneFileTest, TheDumpIsTheFileFormatAndReadsBackTheSame) {
    std::shared_ptr<SceneObject> abby = resources_.LoadPrefab("Prefabs/Faces/abby");
    ASSERT_TRUE(abby);
    // The cached template is this test's own copy to change: the cache is per Resources.
    Part& extra = *abby->Child(0).GetComponent<Part>();
    // Values that differ from the defaults, so a field lost on the way cannot pass unnoticed:
    // negative integers, a set flag, a fraction without an exact binary form and the last enum
    // name.
    extra.numbers = {3, -1};
    extra.count = -7;
    extra.flag = true;
    extra.dir = {0.1f, -2, 3};
    extra.mode = iotest::Mode::Spin;
    std::string dump = engine::DebugDump(*abby);
    EXPECT_NE(dump.find("\"mode\": \"Spin\""), std::string::npos) << "enums are written by name";
    EXPECT_NE(dump.find("0.1,"), std::string::npos) << "floats in their shortest form";

    engine::SceneFileReader reader(registry_, &resources_);
    std::unique_ptr<SceneObject> back = reader.ReadPrefab(dump, "dump.json");
    ASSERT_TRUE(back) << reader.Error()->Text();
    // Reading normalises rotations, so the text is compared from the second dump on.
    std::string second = engine::DebugDump(*back);
    // Reading the second dump and writing it again must change nothing, so the text has settled
    // after one pass.
    std::unique_ptr<SceneObject> third = reader.ReadPrefab(second, "dump.json");
    ASSERT_TRUE(third);
    EXPECT_EQ(engine::DebugDump(*third), second);
    // These values are checked on the first object read back, since comparing two later dumps
    // would not show a field that the first dump had already lost.
    Part& again = *back->Child(0).GetComponent<Part>();
    EXPECT_EQ(again.numbers, (std::vector<int>{3, -1}));
    EXPECT_EQ(again.count, -7);
    EXPECT_TRUE(again.flag);
    EXPECT_EQ(again.dir, engine::Vec3(0.1f, -2, 3));
    // The ref leads to the Part just read, not to the one in the cached template, so the dump
    // carries refs that resolve within its own text.
    EXPECT_EQ(again.self.Get(), &again);
    // DebugDump also takes a single component. The label was not set in this test, so it has come
    // from the prefab through the dump.
    EXPECT_NE(engine::DebugDump(again).find("\"label\": \"eye\""), std::string::npos);
}

}  // namespace
