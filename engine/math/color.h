#pragma once
// RGBA colour with float channels in 0..1, and HSV conversion for the colour effects.

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a colour given by three channels is visible.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Alpha is scaled too: White() * 0.5f is half transparent as well as grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Channels equal within 1e-5.
    bool operator==(Color o) const;
    // Derived from the tolerant comparison, so two colours are never both equal and unequal.
    bool operator!=(Color o) const { return !(*this == o); }

    static Color Lerp(Color a, Color b, float t);
    // h, s, v in 0..1.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    static Color HSVToRGB(float h, float s, float v);
    // The engine's colours, textures' included, are display values that its shaders take
    // to linear light with a 2.2 gamma; glTF's factors and vertex colours are linear.
    // Alpha is coverage and stays. Worked in double: a round trip gives the same floats.
    static Color LinearToDisplay(Color linear);
    static Color DisplayToLinear(Color display);
};

}  // namespace engine
