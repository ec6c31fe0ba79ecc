// The shipped face templates and scenes, read with every component the game registers:
// they load without a warning, every part sits exactly at its layout place, and the
// game scene holds each manager once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/null_audio_backend.h"
#include "engine/io/json_scene_builder.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_rect.h"
#include "game/aim/slingshot_controller.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/sound_manager.h"
#include "game/face/face.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/launch_manager.h"
#include "game/input/input_manager.h"
#include "game/judge/answer_line.h"
#include "game/judge/answer_lines_controller.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"
#include "game/registry/game_registry.h"
#include "game/ui/model_fit.h"
#include "game/ui/parts_button.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/select_ui_hit_check.h"
#include "tests/game/game_test_support.h"

namespace fs = std::filesystem;

namespace {

// The path climbs two levels from the test data folder to reach the game's own assets. If no
// Scenes folder is found there, SetUp skips the test instead of failing it.
const fs::path kAssets = fs::path(FACESLING_TEST_DATA_DIR) / ".." / ".." / "assets";

// Built on the first call and kept until the program ends. The fixture hands its address to
// Resources, so the registry has to outlive every fixture that a test run creates.
engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = game::MakeGameComponentRegistry();
    return registry;
}

// Exceptions are switched off in the parse, so a missing or malformed layout file comes back as a
// discarded value. The caller has to test is_discarded() before it indexes the result.
nlohmann::json Layout(const std::string& character) {
    std::ifstream in(kAssets / "Models" / "Faces" / (character + "_layout.json"));
    return nlohmann::json::parse(in, nullptr, false);
}

// Holds a scene wired to the shipped assets and to a silent audio backend. The order of the
// members matters: they are built from top to bottom and destroyed in reverse. The log capture
// therefore covers the set-up and tear-down of everything below it, and the resources outlive the
// scene that uses them.
class ShippedScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip leaves SetUp at once, so the services below stay unset. The test body does not
        // run then, but TearDown still does.
        if (!fs::exists(kAssets / "Scenes")) GTEST_SKIP() << "no assets folder";
        scene.SetService<engine::Resources>(&resources);
        scene.SetService<engine::AudioBackend>(&audio);
    }
    // The backend is declared after the scene and so is destroyed before it. Taking the service
    // out here keeps the scene from holding a pointer to a dead backend while it is torn down.
    void TearDown() override { scene.SetService<engine::AudioBackend>(nullptr); }
    // Warnings and errors, for the message of a failed expectation.
    std::string Problems() const {
        std::string out;
        for (const auto& l : log.Lines())
            if (l.level != engine::LogLevel::Info) out += l.text + "\n";
        return out;
    }
    int ProblemCount() const {
        return log.Count(engine::LogLevel::Warning, "") + log.Count(engine::LogLevel::Error, "");
    }

    engine::LogCapture log;
    game_test::ScopedPrefs prefs;
    engine::Resources resources{kAssets, &Registry()};
    engine::Scene scene;
    // Takes the address of the scene's clock, so it must stay declared after the scene. Stepping
    // the scene is then what moves the playing time of sounds on.
    engine::NullAudioBackend audio{engine::NullAudioBackendDesc{&scene.Clock()}};
};

TEST_F(ShippedScenes, FaceTemplatesPutEveryPartAtItsLayoutPlace) {
    scene.CreateObject("Lines").AddComponent<game::AnswerLinesController>();
    for (const std::string character : {"abby", "abby_toon"}) {
        SCOPED_TRACE(character);
        // Each character counts its own problems. Without the clear, the reports made while the
        // first face was instantiated would fail the second face's check for zero.
        log.Clear();
        const nlohmann::json layout = Layout(character);
        ASSERT_FALSE(layout.is_discarded());
        auto prefab = resources.LoadPrefab("Prefabs/Faces/" + character);
        ASSERT_NE(prefab, nullptr) << Problems();
        EXPECT_EQ(ProblemCount(), 0) << Problems();
        // Without the game's managers the parts report that they cannot register;
        // only the file's own faults count here.
        engine::SceneObject& face = scene.Instantiate(*prefab, nullptr);
        game::Face* f = face.GetComponent<game::Face>();
        ASSERT_NE(f, nullptr);
        for (const auto& part : layout["parts"]) {
            const std::string type = part["type"];
            SCOPED_TRACE(type);
            // Starts null so that a type without a default part fails the assertion below. Empty
            // slots in the array are passed over, and if two parts shared a type the later one
            // would be compared.
            game::FaceParts* found = nullptr;
            for (const auto& p : f->defaultPartsArr)
                if (p && game::FacePartsTypeName(p->partsType) == type) found = p.Get();
            ASSERT_NE(found, nullptr) << "a default part of every type";
            const engine::Vec3 expected{part["position"][0], part["position"][1],
                                        part["position"][2]};
            // The allowed distance covers float rounding only; a part moved by hand in the
            // template fails here.
            EXPECT_LT((found->correctPosition - expected).Magnitude(), 1e-5f);
        }
        EXPECT_NE(f->faceColorChanger.Get(), nullptr);
        EXPECT_NE(f->partsColorChanger.Get(), nullptr);
        EXPECT_NE(f->eyesColorChanger.Get(), nullptr);

        // The surface answers a ray from in front of the nose near the nose's place.
        engine::Collider* surface = f->faceBase ? f->faceBase->surfaceCollider.Get() : nullptr;
        ASSERT_NE(surface, nullptr);
        // The nose is taken to be the first entry of the layout's parts, so the order in that file
        // matters. Its height aims the ray and its depth is the expected hit.
        const auto& nose = layout["parts"][0]["position"];
        engine::RaycastHit hit;
        ASSERT_TRUE(surface->Raycast({{0, nose[1], -10}, {0, 0, 1}}, hit));
        EXPECT_NEAR(hit.point.z, static_cast<float>(nose[2]), 0.05f);

        // One answer line per type, each with its ring.
        std::vector<game::AnswerLine*> lines;
        face.GetComponentsInChildren(lines, true);
        EXPECT_EQ(lines.size(), 6u);
        for (game::AnswerLine* line : lines) {
            auto* sprite = line->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_NE(sprite->GetSprite(), nullptr);
        }
        // Removed before the next character is instantiated, so that two faces are not left
        // standing side by side in the scene.
        scene.Destroy(face);
    }
}

// Each eye is its own model file with its own iris material; a loss recolours both,
// also while the eye parts stand hidden (a level lost before an eye was shot).
TEST_F(ShippedScenes, ALossRecoloursTheIrisOfBothEyes) {
    for (const std::string character : {"abby", "abby_toon"}) {
        SCOPED_TRACE(character);
        auto prefab = resources.LoadPrefab("Prefabs/Faces/" + character);
        ASSERT_NE(prefab, nullptr) << Problems();
        engine::SceneObject& face = scene.Instantiate(*prefab, nullptr);
        scene.Step(1.0f / 60.0f);  // the changers take their materials
        std::vector<engine::MeshRenderer*> renderers;
        // The true flag takes in hidden objects too; without it the irises of eye parts that are
        // not yet shown would be missed.
        face.GetComponentsInChildren(renderers, true);
        std::vector<std::shared_ptr<engine::Material>> irises;
        // Irises are picked by the name of their object, so renaming that node in a model makes
        // the count below fail. The shared pointers keep the materials alive for the later checks.
        for (engine::MeshRenderer* r : renderers)
            if (r->Owner().Name() == "Iris") irises.push_back(r->SharedMaterial());
        ASSERT_EQ(irises.size(), 2u);
        // If both eyes used one material, recolouring a single eye would satisfy the loop below
        // twice, so the two must differ first.
        ASSERT_NE(irises[0], irises[1]) << "two model files, two materials";

        face.GetComponent<game::Face>()->ChangeColor();
        // Forty frames are about 0.67 s, enough for the colour change to finish; the exact
        // comparisons below would fail on a value still on its way.
        for (int i = 0; i < 40; ++i) scene.Step(1.0f / 60.0f);
        for (const auto& iris : irises) {
            // The fallback of -1 differs from each expected value, so a material without the
            // property cannot pass by chance.
            EXPECT_FLOAT_EQ(iris->GetFloat("_Hue", -1), 0.4f);
            EXPECT_FLOAT_EQ(iris->GetFloat("_Sat", -1), 0.6f);
            EXPECT_FLOAT_EQ(iris->GetFloat("_Val", -1), 0.5f);
        }
        scene.Destroy(face);
    }
}

template <class T>
int CountOf(const engine::Scene& scene) {
    return static_cast<int>(scene.FindAll<T>().size());
}

TEST_F(ShippedScenes, GameSceneHoldsEveryManagerOnceAndLoadsCleanly) {
    engine::JsonSceneBuilder(resources).InstallOn(scene);
    ASSERT_TRUE(scene.LoadScene("GameScene")) << Problems();
    // One frame runs before the log is checked, so that problems reported during the first update
    // count as well as those from loading.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(ProblemCount(), 0) << Problems();
    EXPECT_EQ(CountOf<game::GameManager>(scene), 1);
    EXPECT_EQ(CountOf<game::FacePartsController>(scene), 1);
    EXPECT_EQ(CountOf<game::JudgeManager>(scene), 1);
    EXPECT_EQ(CountOf<game::ScoreManager>(scene), 1);
    EXPECT_EQ(CountOf<game::InputManager>(scene), 1);
    EXPECT_EQ(CountOf<game::SlingshotController>(scene), 1);
    EXPECT_EQ(CountOf<game::AnswerLinesController>(scene), 1);
    EXPECT_EQ(CountOf<game::SelectUiHitCheck>(scene), 1);
    EXPECT_EQ(CountOf<game::BgmManager>(scene), 1);
    EXPECT_EQ(CountOf<game::SoundManager>(scene), 1);
    game::GameManager* gm = scene.FindFirst<game::GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(gm->endUi.Get(), nullptr) << "the end screen is wired";
    game::FacePartsController* controller = scene.FindFirst<game::FacePartsController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->face.Get(), nullptr) << "the level's face loaded";
    EXPECT_EQ(controller->partsList.size(), 6u) << "level 1 has no extra parts";
    EXPECT_NE(controller->selectUi.Get(), nullptr);
    EXPECT_EQ(controller->selectUi->buttons.size(), 6u) << "a tray button per part";
}

// The game scene's aim marker shows a mark sprite of its own with each colour, so the
// cue changes shape, not only colour (the sprites' shapes are the baker's tests).
TEST_F(ShippedScenes, TheAimMarkerShowsADifferentMarkWithEachColour) {
    engine::JsonSceneBuilder(resources).InstallOn(scene);
    ASSERT_TRUE(scene.LoadScene("GameScene")) << Problems();
    scene.Step(1.0f / 60.0f);
    auto* slingshot = scene.FindFirst<game::SlingshotController>();
    ASSERT_NE(slingshot, nullptr);
    ASSERT_NE(slingshot->aim.Get(), nullptr);
    slingshot->StartAim();
    // Reads the marker afresh on each call. It leaves out the flag for hidden objects, so the
    // number of entries is the number of marks on show. The plain pointers serve only to compare
    // which sprite is shown.
    auto shownSprites = [&] {
        std::vector<engine::SpriteRenderer*> shown;
        slingshot->aim->Owner().GetComponentsInChildren(shown);
        std::vector<const engine::Sprite*> sprites;
        for (const engine::SpriteRenderer* r : shown) sprites.push_back(r->GetSprite().get());
        return sprites;
    };
    // No frame runs between a colour call and the reading after it, so the mark has to change
    // within the call itself.
    slingshot->ResetColor();
    const auto neutral = shownSprites();
    slingshot->SetCorrectColor();
    const auto correct = shownSprites();
    slingshot->SetIncorrectColor();
    const auto incorrect = shownSprites();
    for (const auto* sprites : {&neutral, &correct, &incorrect}) {
        // This has to stop the test on an empty list, because front() is called on it right after
        // and again below.
        ASSERT_EQ(sprites->size(), 1u) << "one mark at a time";
        EXPECT_NE(sprites->front(), nullptr) << "its sprite loaded";
    }
    EXPECT_NE(neutral.front(), correct.front());
    EXPECT_NE(neutral.front(), incorrect.front());
    EXPECT_NE(correct.front(), incorrect.front());
    slingshot->ResetColor();
    EXPECT_EQ(shownSprites(), neutral) << "back to the neutral mark";
    EXPECT_EQ(ProblemCount(), 0) << Problems();
}

// The shipped part models differ a lot in size (a round eye against a thin brow); on
// the tray every one shows at the same size, in the middle of its button.
TEST_F(ShippedScenes, TrayModelsAllShowAtOneSizeInTheirButtons) {
    engine::JsonSceneBuilder(resources).InstallOn(scene);
    ASSERT_TRUE(scene.LoadScene("GameScene")) << Problems();
    scene.Step(1.0f / 60.0f);
    auto* tray = scene.FindFirst<game::PartsSelectUi>();
    ASSERT_NE(tray, nullptr);
    // Zero means that no size has been taken yet; the first button with a model sets the size that
    // the others are held to.
    float firstSide = 0.0f;
    for (const auto& entry : tray->buttons) {
        SCOPED_TRACE(entry.partsIndex);
        game::PartsButton* button = entry.button.Get();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->mesh.Get(), nullptr);
        // Measured in the button's own frame, so that the size and centre can be compared directly
        // with the button's rectangle.
        const game::ModelBounds bounds =
            game::ModelFit::BoundsIn(*button->mesh, &button->Owner().GetTransform());
        ASSERT_TRUE(bounds.hasMesh) << "the level's model, not the placeholder";
        // The longer of width and height counts, so a thin brow is measured by its width. Depth is
        // left out.
        const float side = std::max(bounds.Size().x, bounds.Size().y);
        if (firstSide == 0.0f) firstSide = side;
        EXPECT_NEAR(side, firstSide, 1e-3f * firstSide);
        auto* rect = button->GetComponent<engine::UiRect>();
        ASSERT_NE(rect, nullptr);
        const engine::Rect area = rect->GetRect();
        EXPECT_LE(side, std::min(area.width, area.height));
        EXPECT_NEAR(bounds.Center().x, area.Center().x, 1e-2f);
        EXPECT_NEAR(bounds.Center().y, area.Center().y, 1e-2f);
    }
    // Catches what the loop lets through: an empty tray, or models of size zero, which would all
    // agree with each other.
    EXPECT_GT(firstSide, 0.0f);
}

// Retry reloads the scene in the frame it is tapped; its click must still be heard in
// full, not cut off with the old scene's sound sources.
TEST_F(ShippedScenes, TheEndScreensTapSoundIsHeardInFullThroughTheReload) {
    engine::JsonSceneBuilder(resources).InstallOn(scene);
    ASSERT_TRUE(scene.LoadScene("GameScene")) << Problems();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 15; ++i) scene.Step(kFrame);
    // A Ref turns false once its object is destroyed, which is how the reload is noticed below; a
    // plain pointer would dangle by then.
    engine::Ref<game::GameManager> gm(scene.FindFirst<game::GameManager>());
    ASSERT_TRUE(gm);
    gm->EndGame(false);
    for (int i = 0; i < 40; ++i) scene.Step(kFrame);
    game::EndUi* endUi = gm->endUi.Get();
    ASSERT_NE(endUi, nullptr);
    ASSERT_TRUE(endUi->Owner().ActiveInHierarchy());
    auto* se = scene.FindFirst<game::SoundManager>();
    ASSERT_NE(se, nullptr);
    ASSERT_NE(se->SourceOf("button"), nullptr);
    // Copied before the tap, because the sound manager and its source go away with the old scene.
    const float clickSeconds = se->SourceOf("button")->Clip()->Length();
    // A click of only a frame or two would leave no time between the reload and its end in which
    // to find it still sounding.
    ASSERT_GT(clickSeconds, 3 * kFrame);

    ASSERT_TRUE(endUi->retryButton->Click());
    scene.Step(kFrame);
    EXPECT_FALSE(gm) << "the scene reloaded at once";
    EXPECT_EQ(audio.PlayingOneShotCount(), 1u) << "the click sounds on";
    // The step that followed the tap has already played one frame. For a click of 0.11 s, or 6.6
    // frames, the loop stops at 6 frames heard, and the two frames after it reach 8, past the end.
    float heard = kFrame;
    while (heard + kFrame < clickSeconds) {
        scene.Step(kFrame);
        heard += kFrame;
    }
    EXPECT_EQ(audio.PlayingOneShotCount(), 1u) << "still sounding just before its end";
    scene.Step(2 * kFrame);
    EXPECT_EQ(audio.PlayingOneShotCount(), 0u);
    EXPECT_EQ(ProblemCount(), 0) << Problems();
}

TEST_F(ShippedScenes, LaunchSceneHandsOverToTheGameSceneAfterItsPause) {
    // The same installed builder has to serve both scenes, since the launch scene loads the game
    // scene by itself later on.
    engine::JsonSceneBuilder(resources).InstallOn(scene);
    ASSERT_TRUE(scene.LoadScene("LaunchScene")) << Problems();
    EXPECT_NE(scene.FindFirst<game::LaunchManager>(), nullptr);
    // Sixty frames make 1 s and the second sixty make 2 s, so the pause may be retuned between
    // those two without breaking the test.
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.FindFirst<game::GameManager>(), nullptr) << "still launching at 1 s";
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_NE(scene.FindFirst<game::GameManager>(), nullptr) << "playing after 2 s";
    EXPECT_EQ(ProblemCount(), 0) << Problems();
}

}  // namespace
