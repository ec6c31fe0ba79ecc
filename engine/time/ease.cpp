/*
 * Turns linear progress into eased progress with closed-form curves and no stored state. EaseValue
 * pins both ends first, so a finished tween lands on exactly 1 whatever the curve, and the bounce
 * cases share OutBounce.
 */
#include "engine/time/ease.h"

#include <cmath>

#include "engine/math/portable_math.h"

namespace engine {

namespace {

// Four parabolas of equal steepness that meet at height 1. At t = 1/d the first gives 7.5625 /
// 7.5625 = 1, and the second, centred on 1.5/d, gives 0.25 + 0.75 = 1 there too.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr float kHalfPi = 1.57079632679f;
constexpr float kBack = 1.70158f;

}  // namespace

float EaseValue(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        // Each half runs at double speed and half height: t = 0.25 gives (1 - OutBounce(0.5)) *
        // 0.5, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2 * t)) * 0.5f
                            : (OutBounce(2 * t - 1.0f) + 1.0f) * 0.5f;
        case Ease::InSine:
            return 1.0f - portable::Cos(t * kHalfPi);
        case Ease::OutSine:
            return portable::Sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (portable::Cos(2.0f * kHalfPi * t) - 1.0f);
        // Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept results
        // outside 0 to 1.
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1) * u + kBack) + 1.0f;
        }
    }
    return t;
}

}  // namespace engine
