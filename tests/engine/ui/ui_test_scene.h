#pragma once
// A headless UI scene for tests: a screen of a chosen size, a canvas at the origin and
// an orthographic UI camera that maps screen pixels onto world units.

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine::test {

struct UiTestScene {
    explicit UiTestScene(ScreenSize screen = {1080, 1920}) {
        scene.Touches().SetScreen(screen);
        SceneObject& camObject = scene.CreateObject("UiCamera");
        camObject.GetTransform().SetLocalPosition(
            {screen.width * 0.5f, screen.height * 0.5f, -100.0f});
        camera = &camObject.AddComponent<Camera>();
        camera->projection = CameraProjection::Orthographic;
        camera->orthographicSize = screen.height * 0.5f;
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<UiRect>();
        canvas = &canvasObject.AddComponent<Canvas>();
    }

    // A child with a UiRect placed by the given values (parent: the canvas).
    UiRect& AddRect(std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchorOffset,
                    Vec2 sizeBeyondAnchors, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(std::move(name), parent ? parent : &canvas->Owner());
        auto& rect = o.AddComponent<UiRect>();
        rect.SetPivot(pivot);
        rect.SetPlacement(anchorMin, anchorMax, anchorOffset, sizeBeyondAnchors);
        return rect;
    }

    // One frame in which a single finger is in `phase` at `position`.
    void Touch(Vec2 position, TouchPhase phase, int finger = 0) {
        scene.Touches().SetFrameTouches({engine::Touch{finger, position, {}, phase}});
        scene.Step(1.0f / 60.0f);
        scene.Touches().ClearTouches();
    }
    void Tap(Vec2 position) {
        Touch(position, TouchPhase::Began);
        Touch(position, TouchPhase::Ended);
    }

    Scene scene;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
