/*
 * Fits the vertex form of a parabola through two points, with the height setting how sharply it
 * bends.
 */
#include "game/face/parabola_func.h"

#include <cmath>

namespace game {

namespace {
// Depth differences below this make the fit blow up (it divides by dx and dx^2).
constexpr float kMinDepthSpan = 1e-4f;
constexpr float kMinGravity = 1e-8f;
}  // namespace

// Depth of the vertex. Points (0, 0) and (10, 0) with gravity 0.02 give b = 5, and CalcC gives 2 *
// 2 / 8 = 0.5 as the peak.
float ParabolaFunc::CalcB(float x_0, float x_1, float y_0, float y_1, float gravity) {
    return (x_0 + x_1 + (y_1 - y_0) / ((x_1 - x_0) * gravity)) * 0.5f;
}

float ParabolaFunc::CalcC(float x_0, float x_1, float y_0, float y_1, float gravity) {
    float dx = x_1 - x_0;
    float num = y_1 - y_0 + gravity * dx * dx;
    return num * num / (4.0f * gravity * dx * dx) + y_0;
}

void ParabolaFunc::InitFuncWithInitialValues(engine::Vec2 from, engine::Vec3 to, float height) {
    float x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    float g = 0.02f * height;
    _isValid =
        std::fabs(x1 - x0) >= kMinDepthSpan && std::fabs(g) >= kMinGravity && std::isfinite(g);
    if (!_isValid) {
        _a = _b = _c = 0.0f;
        return;
    }
    _a = -g;
    _b = CalcB(x0, x1, y0, y1, g);
    _c = CalcC(x0, x1, y0, y1, g);
    // Inputs that pass the span checks can still overflow, so the results are tested too.
    _isValid = std::isfinite(_b) && std::isfinite(_c);
}

}  // namespace game
