#pragma once
// Rotation quaternion in the Hamilton form. A product R * Q turns by Q first, then R.
// Euler angles (degrees) mean: about z, then x, then y, all about the parent's axes.

#include "engine/math/vec3.h"

namespace engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Shortest rotation that turns direction `from` onto direction `to`.
    static Quat TurnBetween(Vec3 from, Vec3 to);
    // Rotation whose forward (+z) is `forward` and whose up leans to `up`.
    static Quat Facing(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quat a, Quat b);

    // Each angle in [0, 360); x within [0, 90] or [270, 360).
    Vec3 EulerAngles() const;
    Quat Normalized() const;

    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;

    // Same rotation (q and -q are the same turn).
    bool operator==(Quat o) const {
        return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f;
    }
    bool operator!=(Quat o) const { return !(*this == o); }
};

}  // namespace engine
