#pragma once
// 4x4 float matrix, column-major (m[column * 4 + row]) as OpenGL expects.
// Projections map a left-handed view (z into the screen) to GL clip space.

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotate(Quat q);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // Full transform with the perspective divide.
    Vec3 ApplyProjective(Vec3 p) const;
    // Affine transform (ignores the projective row).
    Vec3 ApplyToPoint(Vec3 p) const;
    Vec3 ApplyToDirection(Vec3 v) const;
    // The axis-aligned box around the affine image of the box lo..hi (its eight corners).
    void TransformBox(Vec3 lo, Vec3 hi, Vec3& outMin, Vec3& outMax) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    // Of the linear (3 x 3) part: negative when the transform mirrors.
    float Determinant3x3() const;
};

}  // namespace engine
