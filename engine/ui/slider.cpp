/*
 * Holds a value in 0..1 and stretches a fill rectangle to match. Both setters go through Store,
 * which refuses NaN, clamps, and moves the fill only on a real change; SetValue then raises the
 * event.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/math/math_util.h"

namespace engine {

void Slider::OnCreated() {
    UpdateFill();
}

void Slider::SetValue(float v) {
    if (Store(v)) onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    Store(v);
}

void Slider::Reflect(FieldVisitor& v) {
    v.Field("value", value_);
    v.Field("fillRect", fillRect);
    // Brings whatever the visitor left in value_ back into range; the fill is not moved here.
    value_ = std::isnan(value_) ? 0.0f : Clamp01(value_);
}

bool Slider::Store(float v) {
    if (std::isnan(v)) {
        Log::Warning(
            fmt::format("Slider on '{}': value NaN refused, keeping {}.", Owner().Name(), value_));
        return false;
    }
    float clamped = Clamp01(v);
    if (clamped == value_) return false;
    value_ = clamped;
    UpdateFill();
    return true;
}

void Slider::UpdateFill() {
    UiRect* fill = fillRect.Get();
    if (!fill) return;
    Vec2 min = fill->AnchorMin();
    Vec2 max = fill->AnchorMax();
    fill->SetAnchors({0.0f, min.y}, {value_, max.y});
}

}  // namespace engine
