/*
 * Fits a UI root to the screen by scaling its object and sizing its rectangle. The scene's screen
 * size is polled on enabling and every frame, and ApplyScreen runs only when it differs from the
 * last one applied.
 */
#include "engine/ui/canvas.h"

#include <array>
#include <cmath>

#include "engine/math/math_util.h"
#include "engine/math/portable_math.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
// Keep in the order of CanvasScaleMode.
constexpr std::array<const char*, 2> kScaleModeNames = {"FitReference", "MatchWidthOrHeight"};
}

// --- lifecycle ---------------------------------------------------------------

void Canvas::OnEnabled() {
    ApplySceneScreen();
}

void Canvas::EveryFrame() {
    ApplySceneScreen();
}

// --- operations --------------------------------------------------------------

float Canvas::ComputeScaleFactor(ScreenSize screen) const {
    // Written as a negated comparison so that NaN is rejected too. The fallback of 1 also keeps
    // ApplyScreen from dividing by zero.
    if (screen.width <= 0 || screen.height <= 0 || !(referenceResolution.x > 0.0f) ||
        !(referenceResolution.y > 0.0f))
        return 1.0f;
    float byWidth = static_cast<float>(screen.width) / referenceResolution.x;
    float byHeight = static_cast<float>(screen.height) / referenceResolution.y;
    // A 1080 x 2400 screen against 1080 x 1920 gives ratios 1 and 1.25; the smaller, 1, keeps the
    // full width visible.
    if (scaleMode == CanvasScaleMode::FitReference) return std::min(byWidth, byHeight);
    // Blending in log space makes 0.5 the geometric mean: a screen twice as wide and
    // half as tall as the reference keeps scale 1.
    float t = Clamp01(matchWidthOrHeight);
    return portable::Exp(LerpUnclamped(portable::Log(byWidth), portable::Log(byHeight), t));
}

void Canvas::ApplyScreen(ScreenSize screen) {
    applied_ = screen;
    scaleFactor_ = ComputeScaleFactor(screen);
    Transform& t = GetTransform();
    t.SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    t.SetLocalPosition({0.0f, 0.0f, t.LocalPosition().z});
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) rect = &Owner().AddComponent<UiRect>();
    // Dividing by the scale makes the scaled rectangle cover the screen exactly: 2160 pixels at
    // scale 2 become 1080 units.
    Vec2 size{static_cast<float>(screen.width) / scaleFactor_,
              static_cast<float>(screen.height) / scaleFactor_};
    rect->SetPlacement({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, size);
    rect->SetPivot({0.0f, 0.0f});
}

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Enum("scaleMode", scaleMode, kScaleModeNames);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

// --- private -----------------------------------------------------------------

void Canvas::ApplySceneScreen() {
    Scene* scene = GetScene();
    if (!scene) return;
    ScreenSize screen = scene->Touches().Screen();
    // Only a new screen size triggers this, so after changing the scale mode or reference
    // resolution at run time, call ApplyScreen.
    if (screen.width != applied_.width || screen.height != applied_.height) ApplyScreen(screen);
}

}  // namespace engine
