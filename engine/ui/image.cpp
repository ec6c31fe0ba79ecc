/*
 * Keeps an image's base colour apart from its tint, so a state change never overwrites the colour,
 * and limits values to usable ranges.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/math/math_util.h"

namespace engine {

Color Image::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Image::SetFillAmount(float amount) {
    // NaN leaves the current amount unchanged.
    if (std::isnan(amount)) return;
    fillAmount = Clamp01(amount);
}

void Image::Reflect(FieldVisitor& v) {
    v.Field("color", color);
    v.Enum("shape", shape, kImageShapeNames);
    v.Field("cornerRadius", cornerRadius);
    v.Field("useFill", useFill);
    v.Field("fillAmount", fillAmount);
    v.Field("sprite", sprite);
    SetFillAmount(fillAmount);
    // The negated test also turns NaN into 0.
    if (!(cornerRadius >= 0.0f)) cornerRadius = 0.0f;
}

}  // namespace engine
