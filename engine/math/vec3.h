/*
 * Supplies the vector arithmetic that rotations, rays and matrices build on, passing vectors by
 * value and returning new ones. Lengths, normalising and the tolerant equality derive from the
 * squared length, while angles go through the portable arc cosine so that builds agree on the
 * bits.
 */
#pragma once
// Three-component single-precision vector. y is up, x right, z into the screen.

#include <cmath>

#include "engine/math/portable_math.h"

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // There is no range check: any index other than 0 or 1 reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors of length 1e-5 or less normalise to zero.
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }

    bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 9.99999944e-11f; }
    bool operator!=(Vec3 o) const { return !(*this == o); }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments flips the sign. With these axes Cross(Up,
    // Forward) is Right; parallel inputs give zero.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    // Values of t outside [0, 1] extrapolate: from x = 0 to x = 10, t = 1.5 gives 15.
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vec3 a, Vec3 b) {
        // Dividing by both lengths lets the inputs be of any length, not just unit.
        float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        float c = Dot(a, b) / denom;
        // Rounding can push the ratio just past 1 for parallel vectors, and Acos returns NaN
        // outside [-1, 1].
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        return portable::Acos(c) * 57.29578f;
    }
    // Dividing by the squared length means the normal need not be unit: v = (3, 4, 0) with normal
    // (0, 2, 0) has dot 8 over 4, so (0, 4, 0) is removed and (3, 0, 0) remains. A normal too
    // short to define a plane leaves v as it is.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
        float sq = normal.SqrMagnitude();
        if (sq < 1e-15f) return v;
        return v - normal * (Dot(v, normal) / sq);
    }
    // As std::fmin and std::fmax (a NaN gives way to the other value), written out so
    // they inline: bounds walk every vertex through them.
    static float MinOf(float a, float b) { return a != a ? b : (b != b || b <= a ? b : a); }
    // Only NaN differs from itself, which is what the self-comparisons detect; when both are NaN
    // the result is NaN.
    static float MaxOf(float a, float b) { return a != a ? b : (b != b || b >= a ? b : a); }
    // Works per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give (1,
    // 4, 2).
    static Vec3 Min(Vec3 a, Vec3 b) { return {MinOf(a.x, b.x), MinOf(a.y, b.y), MinOf(a.z, b.z)}; }
    static Vec3 Max(Vec3 a, Vec3 b) { return {MaxOf(a.x, b.x), MaxOf(a.y, b.y), MaxOf(a.z, b.z)}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace engine
