#pragma once
// ParabolaFunc: the downward-opening curve y(x) = c + a (x - b)^2 a shot follows in
// the z-y plane (x is a world z, y a world y), fitted through the sling and the
// landing point. Flight and orbit preview both read it.

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace game {

class ParabolaFunc {
  public:
    // Fits through (from.x, from.y) and (to.x, to.y); to.z is unused. A fit that
    // cannot be made (both points at one depth, or no height) leaves the curve
    // invalid: callers then fly the straight line.
    void InitFuncWithInitialValues(engine::Vec2 from, engine::Vec3 to, float height);

    static float CalcB(float x_0, float x_1, float y_0, float y_1, float gravity);
    static float CalcC(float x_0, float x_1, float y_0, float y_1, float gravity);

    float GetValue(float x) const { return _c + _a * (x - _b) * (x - _b); }
    float GetTangentSlope(float x) const { return 2.0f * _a * (x - _b); }
    bool IsValid() const { return _isValid; }

    // How far the curve stands above point p (its y) at p's depth; 0 without a fit.
    float HeightAbove(engine::Vec3 p) const { return _isValid ? GetValue(p.z) - p.y : 0.0f; }
    // Rise of the curve at depth x; 0 without a fit.
    float SlopeAt(float x) const { return _isValid ? GetTangentSlope(x) : 0.0f; }

  private:
    float _a = 0.0f;
    float _b = 0.0f;
    float _c = 0.0f;
    bool _isValid = false;
};

}  // namespace game
