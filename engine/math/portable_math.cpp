#include "engine/math/portable_math.h"

#include <cmath>
#include <limits>

// Each step below is one correctly rounded double operation, so no compiler may fuse
// a multiply and an add into one (WebAssembly and plain x86-64 have no fused op anyway).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace engine::portable {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts: the first two have 33 significant bits, so k * part is exact
// for every quadrant count k below 2^20 (angles up to about 1.6 million radians).
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiMid = 6.07710050630396597660e-11;
constexpr double kHalfPiLow = 2.02226624879595063154e-21;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn2High = 6.93147180369123816490e-01;  // 32 significant bits
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kSqrtHalf = 0.7071067811865476;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// r = x - k * pi/2 with |r| <= pi/4 (a little more for huge x), and k mod 4.
struct QuarterTurns {
    double r;
    int quadrant;
};

QuarterTurns ReduceByHalfPi(double x) {
    const double k = std::nearbyint(x * kTwoOverPi);
    double r = x - k * kHalfPiHigh;
    r -= k * kHalfPiMid;
    r -= k * kHalfPiLow;
    int quadrant = static_cast<int>(std::fmod(k, 4.0));
    if (quadrant < 0) quadrant += 4;
    return {r, quadrant};
}

// Taylor series to the 17th power: on |r| <= pi/4 the next term is below 1e-19.
double SinNear0(double r) {
    const double s = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * s - 1.0 / 1307674368000.0;
    p = p * s + 1.0 / 6227020800.0;
    p = p * s - 1.0 / 39916800.0;
    p = p * s + 1.0 / 362880.0;
    p = p * s - 1.0 / 5040.0;
    p = p * s + 1.0 / 120.0;
    p = p * s - 1.0 / 6.0;
    return r + r * s * p;
}

double CosNear0(double r) {
    const double s = r * r;
    double p = 1.0 / 6402373705728000.0;  // 1/18!
    p = p * s - 1.0 / 20922789888000.0;
    p = p * s + 1.0 / 87178291200.0;
    p = p * s - 1.0 / 479001600.0;
    p = p * s + 1.0 / 3628800.0;
    p = p * s - 1.0 / 40320.0;
    p = p * s + 1.0 / 720.0;
    p = p * s - 1.0 / 24.0;
    p = p * s + 0.5;
    return 1.0 - s * p;
}

// atan of a >= 0 (infinity too), in [0, pi/2].
double AtanOfNonNegative(double a) {
    const bool isInverted = a > 1.0;
    if (isInverted) a = 1.0 / a;
    // atan(a) = 2 atan(a / (1 + sqrt(1 + a^2))): four halvings at most bring a to 0.05.
    int halvings = 0;
    while (a > 0.05) {
        a = a / (1.0 + std::sqrt(1.0 + a * a));
        ++halvings;
    }
    const double s = a * a;
    double p = -1.0 / 15.0;
    p = p * s + 1.0 / 13.0;
    p = p * s - 1.0 / 11.0;
    p = p * s + 1.0 / 9.0;
    p = p * s - 1.0 / 7.0;
    p = p * s + 1.0 / 5.0;
    p = p * s - 1.0 / 3.0;
    double angle = a + a * s * p;
    for (int i = 0; i < halvings; ++i) angle *= 2.0;
    return isInverted ? kHalfPi - angle : angle;
}

}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return kNaN;
    if (radians == 0.0f) return radians;  // keeps the sign of -0
    const QuarterTurns t = ReduceByHalfPi(radians);
    switch (t.quadrant) {
        case 0:
            return static_cast<float>(SinNear0(t.r));
        case 1:
            return static_cast<float>(CosNear0(t.r));
        case 2:
            return static_cast<float>(-SinNear0(t.r));
        default:
            return static_cast<float>(-CosNear0(t.r));
    }
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return kNaN;
    const QuarterTurns t = ReduceByHalfPi(radians);
    switch (t.quadrant) {
        case 0:
            return static_cast<float>(CosNear0(t.r));
        case 1:
            return static_cast<float>(-SinNear0(t.r));
        case 2:
            return static_cast<float>(-CosNear0(t.r));
        default:
            return static_cast<float>(SinNear0(t.r));
    }
}

float Tan(float radians) {
    if (!std::isfinite(radians)) return kNaN;
    if (radians == 0.0f) return radians;
    const QuarterTurns t = ReduceByHalfPi(radians);
    const double s = SinNear0(t.r), c = CosNear0(t.r);
    return static_cast<float>(t.quadrant % 2 == 0 ? s / c : -c / s);
}

float Atan(float x) {
    if (std::isnan(x)) return x;
    const double a = AtanOfNonNegative(std::fabs(static_cast<double>(x)));
    return static_cast<float>(std::signbit(x) ? -a : a);
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    double a;
    if (ay == 0.0 && ax == 0.0)
        a = 0.0;
    else if (std::isinf(ay) && std::isinf(ax))
        a = kPi / 4.0;
    else
        a = AtanOfNonNegative(ay / ax);
    if (std::signbit(x)) a = kPi - a;
    return static_cast<float>(std::signbit(y) ? -a : a);
}

float Asin(float x) {
    if (std::isnan(x) || x < -1.0f || x > 1.0f) return kNaN;
    const double d = x;
    const double a = AtanOfNonNegative(std::fabs(d) / std::sqrt((1.0 - d) * (1.0 + d)));
    return static_cast<float>(std::signbit(x) ? -a : a);
}

float Acos(float x) {
    if (std::isnan(x) || x < -1.0f || x > 1.0f) return kNaN;
    const double d = x;
    const double a = AtanOfNonNegative(std::sqrt((1.0 - d) * (1.0 + d)) / std::fabs(d));
    return static_cast<float>(d < 0.0 ? kPi - a : a);
}

float Exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 89.0f) return kInfinity;
    if (x < -104.0f) return 0.0f;
    const double k = std::nearbyint(x * kInvLn2);
    double r = x - k * kLn2High;
    r -= k * kLn2Low;
    // Taylor series to the 13th power: on |r| <= ln2/2 the next term is below 1e-17.
    double p = 1.0 / 6227020800.0;  // 1/13!
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    return static_cast<float>(std::ldexp(p, static_cast<int>(k)));
}

float Log(float x) {
    if (std::isnan(x) || x < 0.0f) return kNaN;
    if (x == 0.0f) return -kInfinity;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(static_cast<double>(x), &e);  // x = m * 2^e, m in [0.5, 1)
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) p = p * z + 1.0 / n;
    return static_cast<float>(e * kLn2 + 2.0 * s * p);
}

}  // namespace engine::portable
