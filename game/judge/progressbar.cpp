/*
 * Drives a slider toward a target share and shows or hides stars as that target crosses their
 * ratios. SetValue stores the target, picks a signed speed and starts a chain of star checks;
 * EveryFrame then moves the slider until it meets the target. Stars follow the target, not the
 * slider, so one may light before the bar gets there. InitStars must have run for a star to be
 * drawn, but the lit count advances regardless.
 */
#include "game/judge/progressbar.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"
#include "game/core/component_extension.h"
#include "game/core/transform_extension.h"

namespace game {

namespace {

// Puts a star at local x; a UI star is moved through its anchored position so a
// later layout pass keeps it there.
void PlaceStarAtLocalX(engine::SceneObject& starObject, float x) {
    engine::Transform& t = starObject.GetTransform();
    if (auto* rect = starObject.GetComponent<engine::UiRect>()) {
        // The offset shifts by the same distance as the local move, so it is worked out before
        // SetLocalPosX overwrites the old x: going from local 10 to 60 turns an offset of 5 into
        // 55.
        engine::Vec2 anchored = rect->AnchorOffset();
        anchored.x += x - t.LocalPosition().x;
        rect->SetAnchorOffset(anchored);
    }
    SetLocalPosX(t, x);
}

}  // namespace

void Progressbar::OnCreated() {
    _slider = GetComponent<engine::Slider>();
    _value = 0.0f;
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(0.0f);
}

void Progressbar::BeforeFirstFrame() {
    InitStars();
}

void Progressbar::EveryFrame() {
    UpdateValue();
}

void Progressbar::SetValue(float value) {
    if (value == _value) return;
    _isAnimated = true;
    // Needs the old target still in _value: 0.2 to 0.6 gives 1.0, while 0.6 to 0.2 gives 1.0 *
    // -1.5 = -1.5.
    _velocity = _value < value ? PROGRESSBAR_SPEED : PROGRESSBAR_SPEED * kFallSpeedFactor;
    _value = value;
    if (_velocity > 0.0f)
        CheckAddStar();
    else
        CheckRemoveStar();
}

engine::Image* Progressbar::StarAt(int index) const {
    if (index < 0 || index >= kStarCount) return nullptr;
    return _stars[static_cast<size_t>(index)].Get();
}

void Progressbar::Reflect(engine::FieldVisitor& v) {
    v.Field("star", star);
}

void Progressbar::UpdateValue() {
    engine::Slider* slider = _slider.Get();
    if (!_isAnimated || _velocity == 0.0f || !slider) return;
    engine::Scene* scene = GetScene();
    float dt = scene ? scene->Clock().deltaTime : 0.0f;
    float v = slider->Value() + _velocity * dt;
    // The product stops being negative once the step reaches or passes the target, whichever way
    // it moves: rising at 1.0 to 0.5, a v of 0.51 gives 0.01; falling at -1.5 to 0.2, a v of 0.19
    // gives 0.015. The slider then lands exactly on the target.
    if (_velocity * (v - _value) >= 0.0f) {
        v = _value;
        _isAnimated = false;
    }
    slider->SetValue(v);
}

void Progressbar::InitStars() {
    engine::Image* templateStar = star.Get();
    engine::Scene* scene = GetScene();
    if (!templateStar || !scene) return;
    engine::SceneObject& templateObject = templateStar->Owner();
    engine::SceneObject* container = templateObject.Parent();
    auto* containerRect = container ? container->GetComponent<engine::UiRect>() : nullptr;
    if (!containerRect) return;

    float width = containerRect->Size().x;
    const auto& ratios = Consts::STARS_SCORE_RATIO;
    _stars[0] = templateStar;
    _starFullScales[0] = templateObject.GetTransform().LocalScale();
    // Subtracting 0.5 measures from the bar's middle: with a width of 400, ratio 0.75 lands at x =
    // 100.
    PlaceStarAtLocalX(templateObject, width * (ratios[0] - 0.5f));
    for (int i = 1; i < kStarCount; ++i) {
        engine::SceneObject& copy = scene->Instantiate(templateObject, container);
        CopyLocallyFrom(copy.GetTransform(), templateObject.GetTransform());
        PlaceStarAtLocalX(copy, width * (ratios[static_cast<size_t>(i)] - 0.5f));
        _stars[static_cast<size_t>(i)] = copy.GetComponent<engine::Image>();
        _starFullScales[static_cast<size_t>(i)] = copy.GetTransform().LocalScale();
    }
}

void Progressbar::CheckAddStar() {
    // Each delayed call tests the current target again, so the chain ends by itself if the share
    // has dropped meanwhile. Meeting a ratio exactly earns the star.
    if (_starIndex >= kStarCount ||
        _value < Consts::STARS_SCORE_RATIO[static_cast<size_t>(_starIndex)])
        return;
    ShowStar(_starIndex);
    ++_starIndex;
    CallMethodWithDelay(
        *this, [this] { CheckAddStar(); }, kStarStepSeconds);
}

void Progressbar::CheckRemoveStar() {
    // Tests the last lit star only, so stars go out from the highest index down; a target equal to
    // the ratio keeps its star.
    if (_starIndex <= 0 || Consts::STARS_SCORE_RATIO[static_cast<size_t>(_starIndex - 1)] <= _value)
        return;
    HideStar(_starIndex - 1);
    --_starIndex;
    CallMethodWithDelay(
        *this, [this] { CheckRemoveStar(); }, kStarStepSeconds);
}

void Progressbar::ShowStar(int index) {
    engine::Image* image = StarAt(index);
    engine::Scene* scene = GetScene();
    if (!image || !scene) return;
    engine::SceneObject& object = image->Owner();
    // A hide still shrinking this star would fight the pop-up.
    scene->Tweens().CancelAllOf(object);
    object.GetTransform().SetLocalScale(engine::Vec3::Zero());
    object.SetActive(true);
    scene->Tweens()
        .Scale(object, _starFullScales[static_cast<size_t>(index)], kStarShowSeconds)
        .Curve(engine::Ease::OutBounce);
}

void Progressbar::HideStar(int index) {
    engine::Image* image = StarAt(index);
    engine::Scene* scene = GetScene();
    if (!image || !scene) return;
    engine::SceneObject& object = image->Owner();
    scene->Tweens().CancelAllOf(object);
    scene->Tweens()
        .Scale(object, engine::Vec3::Zero(), kStarHideSeconds)
        .Curve(engine::Ease::InBounce);
}

}  // namespace game
