/*
 * Measures the portable float functions against references by counting representable floats
 * between the two results. The sweep walks a table of functions and ranges and compares with the C
 * library's double versions, while two further tests pin axes, infinities and domain edges by
 * hand-picked values. These share UlpsApart with a tolerance of one step. NaN results and the sign
 * of zero go through isnan and signbit, since that distance cannot judge them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/math/portable_math.h"

namespace p = engine::portable;

namespace {

// Distance in representable floats (0: the same value).
std::int64_t UlpsApart(float a, float b) {
    // Float bits are sign and magnitude, so negative floats count backwards as integers.
    // Subtracting them from INT32_MIN makes the order rise steadily through zero: -0.0 has the
    // bits of INT32_MIN and maps to 0, the same as +0.0, and the next float below it maps to -1.
    auto ordered = [](float v) {
        std::int32_t i = 0;
        std::memcpy(&i, &v, sizeof i);
        return i < 0 ? static_cast<std::int64_t>(INT32_MIN) - i : static_cast<std::int64_t>(i);
    };
    // The subtraction needs 64 bits: floats near the two ends of the range lie about 4.28 billion
    // steps apart, more than 32 signed bits hold.
    return std::llabs(ordered(a) - ordered(b));
}

// Plain function pointers, so the reference lambdas must stay without captures. Wrapping the std
// functions in lambdas also picks the double overload.
struct Sweep {
    const char* name;
    float (*portable)(float);
    double (*reference)(double);
    float from, to;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const float kPi = static_cast<float>(M_PI);

}  // namespace

// Across each function's useful range the result is the double-precision value rounded
// to float, give or take the last bit: as good as the C library's float functions.
TEST(PortableMath, MatchesTheRoundedDoubleResultAcrossTheRange) {
    // Exp stops at 88 because e^88 is about 1.7e38, still under the largest float of about 3.4e38.
    // At -100 the result is about 3.7e-44, so the sweep also covers subnormal results.
    const Sweep sweeps[] = {
        {"Sin", p::Sin, [](double x) { return std::sin(x); }, -1000.0f, 1000.0f},
        {"Cos", p::Cos, [](double x) { return std::cos(x); }, -1000.0f, 1000.0f},
        {"Tan", p::Tan, [](double x) { return std::tan(x); }, -20.0f, 20.0f},
        {"Asin", p::Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"Acos", p::Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"Atan", p::Atan, [](double x) { return std::atan(x); }, -1e4f, 1e4f},
        {"Exp", p::Exp, [](double x) { return std::exp(x); }, -100.0f, 88.0f},
        {"Log", p::Log, [](double x) { return std::log(x); }, 1e-30f, 1e30f},
    };
    for (const Sweep& s : sweeps) {
        const int steps = 200000;
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            // Log spans many decades: step its exponent rather than its value.
            float x = s.portable == p::Log
                          ? std::exp(std::log(s.from) + (std::log(s.to) - std::log(s.from)) * t)
                          : s.from + (s.to - s.from) * t;
            // The scaled copy samples finely around zero: Sin's points are 0.01 apart over its
            // range, and 0.00001 apart after scaling.
            for (float v : {x, x * 1e-3f}) {
                if (s.portable == p::Log && v <= 0.0f) continue;
                // The reference takes the already rounded float v, so both sides see the same
                // input and the rounding of x plays no part in the error.
                float expected = static_cast<float>(s.reference(v));
                ASSERT_LE(UlpsApart(s.portable(v), expected), 1)
                    << s.name << "(" << v << ") = " << s.portable(v) << ", want " << expected;
            }
        }
    }
}

TEST(PortableMath, Atan2CoversEveryQuadrantAndTheAxes) {
    struct Case {
        float y, x, want;
    };
    // The sign of a zero chooses the side of the cut: y = -0.0 with x = -1 gives -pi, y = 0 gives
    // +pi. Two infinities count as equal lengths, hence the diagonal angles.
    const Case cases[] = {
        {1, 1, kPi / 4},
        {1, -1, 3 * kPi / 4},
        {-1, -1, -3 * kPi / 4},
        {-1, 1, -kPi / 4},
        {1, 0, kPi / 2},
        {-1, 0, -kPi / 2},
        {0, 1, 0},
        {0, -1, kPi},
        {-0.0f, -1, -kPi},
        {0, 0, 0},
        {0, -0.0f, kPi},
        {kInf, kInf, kPi / 4},
        {kInf, -kInf, 3 * kPi / 4},
        {3, kInf, 0},
        {3, -kInf, kPi},
        {-2.5f, 7.25f, std::atan2(-2.5f, 7.25f)},
    };
    for (const Case& c : cases)
        EXPECT_LE(UlpsApart(p::Atan2(c.y, c.x), c.want), 1)
            << "Atan2(" << c.y << ", " << c.x << ") = " << p::Atan2(c.y, c.x);
    // NaN has to be tested by isnan, because its bit pattern would still yield some number in
    // UlpsApart.
    EXPECT_TRUE(std::isnan(p::Atan2(kNaN, 1)));
    EXPECT_TRUE(std::isnan(p::Atan2(1, kNaN)));
}

// The edges a caller may hit: out-of-domain inputs give NaN, not a wrong number.
TEST(PortableMath, EdgeValuesFollowTheUsualConventions) {
    struct Case {
        const char* what;
        float got, want;
    };
    // Exp(100) is about 2.7e43, beyond the float range, so infinity is wanted; Exp(-200) is about
    // 1.4e-87, below the smallest subnormal, so zero is.
    const Case cases[] = {
        {"Sin(0)", p::Sin(0), 0},
        {"Cos(0)", p::Cos(0), 1},
        {"Tan(0)", p::Tan(0), 0},
        {"Asin(1)", p::Asin(1), kPi / 2},
        {"Asin(-1)", p::Asin(-1), -kPi / 2},
        {"Acos(1)", p::Acos(1), 0},
        {"Acos(-1)", p::Acos(-1), kPi},
        {"Acos(0)", p::Acos(0), kPi / 2},
        {"Atan(inf)", p::Atan(kInf), kPi / 2},
        {"Atan(-inf)", p::Atan(-kInf), -kPi / 2},
        {"Exp(0)", p::Exp(0), 1},
        {"Exp(100)", p::Exp(100), kInf},
        {"Exp(-200)", p::Exp(-200), 0},
        {"Exp(-inf)", p::Exp(-kInf), 0},
        {"Log(1)", p::Log(1), 0},
        {"Log(0)", p::Log(0), -kInf},
        {"Log(inf)", p::Log(kInf), kInf},
    };
    for (const Case& c : cases) EXPECT_LE(UlpsApart(c.got, c.want), 1) << c.what << " = " << c.got;
    // UlpsApart puts -0.0 and 0.0 at distance 0, so the kept sign needs its own check.
    EXPECT_TRUE(std::signbit(p::Sin(-0.0f)));
    EXPECT_TRUE(std::signbit(p::Tan(-0.0f)));
    EXPECT_TRUE(std::signbit(p::Atan(-0.0f)));
    for (float nan : {p::Sin(kInf), p::Cos(-kInf), p::Tan(kNaN), p::Asin(1.5f), p::Acos(-1.01f),
                      p::Atan(kNaN), p::Exp(kNaN), p::Log(-1), p::Log(kNaN)})
        EXPECT_TRUE(std::isnan(nan));
}
