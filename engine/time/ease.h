#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default curve
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBounce,
    OutBounce,
    InOutBounce,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

float EaseValue(Ease ease, float t);

}  // namespace engine
