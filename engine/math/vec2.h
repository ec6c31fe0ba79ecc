/*
 * Provides a small value type for pairs of floats, whose operators return new vectors. Compound
 * assignments go through the plain operators, and length, distance and equality are all built on
 * the squared length.
 */
#pragma once
// Two-component single-precision vector (screen points, angle pairs).

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        float m = Magnitude();
        // A tiny or NaN length fails this test and gives zero, so the division never sees a length
        // near zero.
        return m > 1e-5f ? *this / m : Zero();
    }

    // Equal within the engine's tolerance on the squared distance.
    bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < 9.99999944e-11f; }
    // Tolerant equality is not transitive: x values 0, 0.8e-5 and 1.6e-5 match neighbour to
    // neighbour, but the outer two differ.
    bool operator!=(Vec2 o) const { return !(*this == o); }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        // Clamping keeps the result between the endpoints: t = 1.5 gives b.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace engine
