#pragma once
// Alignment: where content sits inside a rectangle (text in its box, children in a
// layout group). Nine positions, rows top to bottom.

#include <array>

namespace engine {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

inline constexpr std::array<const char*, 9> kAlignmentNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// 0 = left, 0.5 = centre, 1 = right.
inline constexpr float HorizontalFraction(Alignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 = bottom, 0.5 = middle, 1 = top.
inline constexpr float VerticalFraction(Alignment a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
