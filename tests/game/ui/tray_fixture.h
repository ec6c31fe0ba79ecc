#pragma once
// A whole level with a laid-out parts tray: an orthographic UI camera in pixel units,
// the tray's area along the bottom of a 1080 x 1920 screen with its buttons in a row,
// the tray drag check wired to both, and UiInput so taps press the buttons.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "tests/game/face/level_play_fixture.h"

namespace game_test {

class TrayFixture : public LevelFixture {
  protected:
    // The tray spans the full width and the bottom kTrayHeight pixels; buttons are
    // kButtonSize squares kButtonPitch apart, centred kTrayHeight / 2 up.
    static constexpr float kTrayHeight = 300.0f;
    static constexpr float kButtonSize = 100.0f;
    static constexpr float kButtonPitch = 120.0f;
    static constexpr engine::Vec2 kEmptyTraySpot{540.0f, 20.0f};  // in the tray, on no button
    static constexpr engine::Vec2 kOverFace{540.0f, 1000.0f};     // well outside the tray

    void BuildTrayLevel(int savedLevel = 0) {
        BuildLevel(savedLevel, true);
        engine::SceneObject& cameraObject = scene_.CreateObject("UiCamera");
        cameraObject.GetTransform().SetPosition({kScreenW / 2, kScreenH / 2, -100.0f});
        uiCamera_ = &cameraObject.AddComponent<engine::Camera>();
        uiCamera_->projection = engine::CameraProjection::Orthographic;
        uiCamera_->orthographicSize = kScreenH / 2;

        engine::SceneObject& trayObject = tray_->Owner();
        trayObject.GetTransform().SetPosition({kScreenW / 2, kTrayHeight / 2, 0.0f});
        trayRect_ = &trayObject.AddComponent<engine::RectTransform>();
        trayRect_->SetSize({kScreenW, kTrayHeight});
        for (const auto& entry : tray_->buttons) {
            engine::RectTransform* rect =
                Button(entry.partsIndex)->GetComponent<engine::RectTransform>();
            rect->SetPlacement(
                {0.5f, 0.5f}, {0.5f, 0.5f},
                ButtonCentre(entry.partsIndex) - engine::Vec2(kScreenW / 2, kTrayHeight / 2),
                {kButtonSize, kButtonSize});
        }

        hitCheck_ = scene_.FindObjectOfType<game::SelectUiHitCheck>();
        hitCheck_->uiRect = trayRect_;
        hitCheck_->uiCamera = uiCamera_;
        hitCheck_->partsSelectUi = tray_;
        scene_.CreateObject("UiInput").AddComponent<engine::UiInput>().uiCamera = uiCamera_;
    }

    static engine::Vec2 ButtonCentre(int partsIndex) {
        return {kButtonPitch / 2 + kButtonPitch * static_cast<float>(partsIndex), kTrayHeight / 2};
    }

    // The button of a parts index, also after its removal (found among the tray's children).
    game::PartsButton* Button(int partsIndex) {
        if (game::PartsButton* b = tray_->ButtonFor(partsIndex)) return b;
        engine::SceneObject& trayObject = tray_->Owner();
        for (size_t i = 0; i < trayObject.ChildCount(); ++i) {
            auto* b = trayObject.Child(i).GetComponent<game::PartsButton>();
            if (b && b->partsIndex == partsIndex) return b;
        }
        return nullptr;
    }

    // Clickable with its model shown.
    bool IsEnabled(int partsIndex) {
        game::PartsButton* b = Button(partsIndex);
        return b && b->UiButton()->IsInteractable() && b->mesh && b->mesh->ActiveSelf();
    }
    // Not clickable and its model hidden.
    bool IsDisabled(int partsIndex) {
        game::PartsButton* b = Button(partsIndex);
        return b && !b->UiButton()->IsInteractable() && b->mesh && !b->mesh->ActiveSelf();
    }

    void Tap(engine::Vec2 at) {
        Touch(engine::TouchPhase::Began, at);
        Touch(engine::TouchPhase::Ended, at);
    }

    // Press at `from`, move through `path`, let go at the last point.
    void Drag(engine::Vec2 from, std::initializer_list<engine::Vec2> path) {
        Touch(engine::TouchPhase::Began, from);
        engine::Vec2 last = from;
        for (engine::Vec2 p : path) {
            Touch(engine::TouchPhase::Moved, p);
            last = p;
        }
        Touch(engine::TouchPhase::Ended, last);
    }

    // Lets play start (the tray presses its first button) and the part's aim wake.
    void StartPlay() { ASSERT_TRUE(WaitForActivePart()); }

    engine::Camera* uiCamera_ = nullptr;
    engine::RectTransform* trayRect_ = nullptr;
    game::SelectUiHitCheck* hitCheck_ = nullptr;
};

}  // namespace game_test
