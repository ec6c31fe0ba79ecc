#pragma once
// A headless game scene for whole-level tests: the managers, a tray with a button
// template, the test face templates from tests/data/game/assets, an in-memory
// preference store, and helpers that aim and release through real touches.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/aim/slingshot_controller.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"
#include "game/registry/game_registry.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/select_ui_hit_check.h"
#include "tests/game/game_test_support.h"

namespace game_test {

class LevelFixture : public ::testing::Test {
  protected:
    static constexpr float kScreenW = 1080.0f;
    static constexpr float kScreenH = 1920.0f;

    LevelFixture()
        : resources_(std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "assets",
                     &Registry()) {}

    static engine::ComponentRegistry& Registry() {
        static engine::ComponentRegistry registry = game::MakeGameComponentRegistry();
        return registry;
    }

    // Builds the game scene for a saved level; `withTray` adds the parts tray.
    void BuildLevel(int savedLevel, bool withTray = true) {
        prefs_.Store().SetInt("LEVEL", savedLevel);
        scene_.SetService<engine::Resources>(&resources_);
        scene_.Touches().SetScreen({static_cast<int>(kScreenW), static_cast<int>(kScreenH)});
        scene_.CreateObject("Input").AddComponent<game::InputManager>();
        gm_ = &scene_.CreateObject("Game").AddComponent<game::GameManager>();
        scene_.CreateObject("Judge").AddComponent<game::JudgeManager>();
        score_ = &scene_.CreateObject("Score").AddComponent<game::ScoreManager>();
        scene_.CreateObject("Slingshot").AddComponent<game::SlingshotController>();
        scene_.CreateObject("HitCheck").AddComponent<game::SelectUiHitCheck>();
        if (withTray) {
            engine::SceneObject& trayObject = scene_.CreateObject("Tray");
            tray_ = &trayObject.AddComponent<game::PartsSelectUi>();
            engine::SceneObject& button = scene_.CreateObject("Button", &trayObject);
            button.AddComponent<engine::UiRect>();
            button.AddComponent<engine::Button>();
            auto& partsButton = button.AddComponent<game::PartsButton>();
            partsButton.mesh = &scene_.CreateObject("Placeholder", &button);
            tray_->partsButton = &partsButton;
        }
        // Inactive while its references are set: its set-up loads the face.
        engine::SceneObject& controllerObject = scene_.CreateObject("FaceParts");
        controllerObject.SetActive(false);
        controller_ = &controllerObject.AddComponent<game::FacePartsController>();
        controller_->selectUi = tray_;
        controllerObject.SetActive(true);
    }

    void Frames(int n) { driver_.RunFrames(n); }
    void Seconds(float s) { driver_.RunSeconds(s); }

    void Touch(engine::TouchPhase phase, engine::Vec2 at) {
        scene_.Touches().SetFrameTouches({engine::Touch{0, at, {}, phase}});
        Frames(1);
        scene_.Touches().ClearTouches();
    }

    game::FaceParts* ActivePart() { return controller_->GetParts(controller_->ActiveIndex()); }

    // Drags from a point away from the tray so that the aim reads `angles`, then lets go.
    void AimAndRelease(engine::Vec2 angles) {
        const engine::Vec2 velocity{-120.0f / kScreenW, -270.0f / kScreenH};
        const engine::Vec2 start{540.0f, 1300.0f};
        const engine::Vec2 end = start + engine::Vec2(angles.x / velocity.x, angles.y / velocity.y);
        Touch(engine::TouchPhase::Began, start);
        Touch(engine::TouchPhase::Moved, end);
        Touch(engine::TouchPhase::Ended, end);
    }

    // Aims the active part at its own correct angles and lets the shot land.
    void ShootActivePerfectly() {
        game::FaceParts* part = ActivePart();
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->CloneInput(), nullptr);
        AimAndRelease(part->CloneInput()->CorrectAngles());
        Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
    }

    // Waits (up to a few seconds) for the tray to bring up a part whose clone input
    // has had its first frame.
    bool WaitForActivePart() {
        for (int i = 0; i < 300; ++i) {
            game::FaceParts* part = controller_->ActiveIndex() >= 0 ? ActivePart() : nullptr;
            if (part && part->CloneInput() && part->status == game::PartsStatus::Aim) {
                Frames(1);  // its first frame subscribes it to the touches
                return true;
            }
            Frames(1);
        }
        return false;
    }

    engine::LogCapture log_;
    ScopedPrefs prefs_;
    engine::Resources resources_;
    engine::Scene scene_;
    engine::FrameDriver driver_{scene_};
    game::GameManager* gm_ = nullptr;
    game::ScoreManager* score_ = nullptr;
    game::PartsSelectUi* tray_ = nullptr;
    game::FacePartsController* controller_ = nullptr;
};

}  // namespace game_test
