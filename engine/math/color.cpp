/*
 * Compares, blends and converts colours between RGB, HSV, linear and display values. Hue runs over
 * 0..1 rather than degrees, and the HSV pair carries no alpha, so a round trip through it returns
 * alpha 1.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Color::operator==(Color o) const {
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    // The largest channel picks the part of the wheel, counted in sixths: pure blue gives 4 + 0,
    // then 4 / 6 = 0.667.
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2.0f + (c.b - c.r) / d;
    else
        h = 4.0f + (c.r - c.g) / d;
    h /= 6.0f;
    // Reds with more blue than green land below zero: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    float k = h * 6.0f;
    // A tiny negative hue can round up to exactly 1 above, making k 6; the modulo returns it to
    // sector 0.
    int sector = static_cast<int>(k) % 6;
    float f = k - std::floor(k);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

namespace {

constexpr double kDisplayGamma = 2.2;

float Gamma(float v, double exponent) {
    // Zero and negative values pass through, since pow of a negative base with a fractional
    // exponent is NaN.
    return v > 0.0f ? static_cast<float>(std::pow(static_cast<double>(v), exponent)) : v;
}

}  // namespace

Color Color::LinearToDisplay(Color linear) {
    const double e = 1.0 / kDisplayGamma;
    return {Gamma(linear.r, e), Gamma(linear.g, e), Gamma(linear.b, e), linear.a};
}

Color Color::DisplayToLinear(Color display) {
    const double e = kDisplayGamma;
    return {Gamma(display.r, e), Gamma(display.g, e), Gamma(display.b, e), display.a};
}

}  // namespace engine
