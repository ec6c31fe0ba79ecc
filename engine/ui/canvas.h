#pragma once
// Canvas: the root of a UI tree. Scales the 1080 x 1920 reference layout to the
// screen so that UI world units are screen pixels (origin bottom-left). Drawing is
// left to the renderer through an orthographic UI camera.

#include "engine/input/touch_input.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace engine {

enum class CanvasScaleMode {
    // scale = min(screen.w / ref.w, screen.h / ref.h): the whole reference fits.
    FitReference,
    // scale blends the width and height ratios geometrically by matchWidthOrHeight
    // (0 = match width, 1 = match height).
    MatchWidthOrHeight,
};

class Canvas final : public Component {
    FACESLING_COMPONENT(Canvas)

  public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Vec2 referenceResolution = kReferenceResolution;  // pixels of the layout's design
    CanvasScaleMode scaleMode = CanvasScaleMode::FitReference;
    float matchWidthOrHeight = 0.0f;  // 0..1, used by MatchWidthOrHeight

    // Reference pixels -> screen pixels.
    float ScaleFactor() const { return scaleFactor_; }
    // Scale for a screen, without touching the canvas.
    float ComputeScaleFactor(ScreenSize screen) const;
    // Sizes the canvas rect to the screen (in reference units), sets the object's
    // scale and origin, and re-places every UiRect below it.
    void ApplyScreen(ScreenSize screen);

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void EveryFrame() override;

  private:
    void ApplySceneScreen();

    float scaleFactor_ = 1.0f;
    ScreenSize applied_{0, 0};  // last screen applied
};

}  // namespace engine
