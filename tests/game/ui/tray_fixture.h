#pragma once
// A whole level with a laid-out parts tray: an orthographic UI camera in pixel units,
// a canvas scaled from 1080 x 1920 holding the tray along the bottom with its buttons
// in a row, the tray drag check wired to both, and UiInput so taps press the buttons.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "tests/game/face/level_play_fixture.h"

namespace game_test {

class TrayFixture : public LevelFixture {
  protected:
    // In reference pixels (1080 x 1920): the tray spans the full width and the bottom
    // kTrayHeight; buttons are kButtonSize squares kButtonPitch apart, centred
    // kTrayHeight / 2 up. The canvas scales all of it to the screen.
    static constexpr float kTrayHeight = 300.0f;
    static constexpr float kButtonSize = 100.0f;
    static constexpr float kButtonPitch = 120.0f;

    void BuildTrayLevel(int savedLevel = 0, engine::ScreenSize screen = {1080, 1920}) {
        BuildLevel(savedLevel, true);
        scene_.Touches().SetScreen(screen);  // before the first frame reads it
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        engine::SceneObject& cameraObject = scene_.CreateObject("UiCamera");
        cameraObject.GetTransform().SetPosition({w / 2, h / 2, -100.0f});
        uiCamera_ = &cameraObject.AddComponent<engine::Camera>();
        uiCamera_->projection = engine::CameraProjection::Orthographic;
        uiCamera_->orthographicSize = h / 2;

        engine::SceneObject& canvasObject = scene_.CreateObject("Canvas");
        canvas_ = &canvasObject.AddComponent<engine::Canvas>();
        engine::SceneObject& trayObject = tray_->Owner();
        trayObject.GetTransform().SetParent(&canvasObject.GetTransform(), false);
        trayRect_ = &trayObject.AddComponent<engine::UiRect>();
        trayRect_->SetPivot({0.5f, 0.0f});
        trayRect_->SetPlacement({0, 0}, {1, 0}, {0, 0}, {0, kTrayHeight});
        for (const auto& entry : tray_->buttons) {
            engine::UiRect* rect = Button(entry.partsIndex)->GetComponent<engine::UiRect>();
            // Anchored at the tray's bottom-left corner.
            rect->SetPlacement({0, 0}, {0, 0}, ReferenceCentre(entry.partsIndex),
                               {kButtonSize, kButtonSize});
        }

        hitCheck_ = scene_.FindFirst<game::SelectUiHitCheck>();
        hitCheck_->uiRect = trayRect_;
        hitCheck_->uiCamera = uiCamera_;
        hitCheck_->partsSelectUi = tray_;
        scene_.CreateObject("UiInput").AddComponent<engine::UiInput>().uiCamera = uiCamera_;
    }

    // Screen pixels of a point given in reference pixels.
    engine::Vec2 OnScreen(engine::Vec2 reference) const {
        return reference * canvas_->ScaleFactor();
    }
    static engine::Vec2 ReferenceCentre(int partsIndex) {
        return {kButtonPitch / 2 + kButtonPitch * static_cast<float>(partsIndex), kTrayHeight / 2};
    }
    engine::Vec2 ButtonCentre(int partsIndex) const {
        return OnScreen(ReferenceCentre(partsIndex));
    }
    engine::Vec2 EmptyTraySpot() const { return OnScreen({540, 20}); }  // in the tray, on no button
    engine::Vec2 OverFace() const { return OnScreen({540, 1000}); }     // well outside the tray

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
    engine::Canvas* canvas_ = nullptr;
    engine::UiRect* trayRect_ = nullptr;
    game::SelectUiHitCheck* hitCheck_ = nullptr;
};

}  // namespace game_test
