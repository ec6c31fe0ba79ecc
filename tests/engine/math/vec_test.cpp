/*
 * Fixes the numeric edges of the vector, scalar and colour helpers: tolerances, clamping,
 * rounding, angle wrapping and colour conversion. Vector equality has a tolerance of its own, so
 * EXPECT_EQ on vectors accepts nearly equal values, here and wherever else it is used. The gamma
 * test compares single floats instead, because it wants exact results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/color.h"
#include "engine/math/math_util.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

using namespace engine;

TEST(Vec, EqualityUsesTheSquaredDistanceTolerance) {
    // sqrt(9.99999944e-11) is about 9.99999e-6.
    struct Case {
        float dx;
        bool equal;
    };
    for (Case c : {Case{0.0f, true}, Case{9.9e-6f, true}, Case{1.0e-5f, false},
                   Case{1.1e-5f, false}, Case{-9.9e-6f, true}}) {
        // Near 1 a float moves in steps of about 1.2e-7, so a dx of 1.0e-5 is compared as roughly
        // 1.0014e-5. The Vec2 check starts from zero and sees dx itself.
        EXPECT_EQ(Vec3(1, 2, 3) == Vec3(1 + c.dx, 2, 3), c.equal) << c.dx;
        EXPECT_EQ(Vec3(1, 2, 3) != Vec3(1 + c.dx, 2, 3), !c.equal) << c.dx;
        EXPECT_EQ(Vec2(0, 0) == Vec2(0, c.dx), c.equal) << c.dx;
    }
}

TEST(Vec, NormalisingATinyVectorGivesZero) {
    struct Case {
        Vec3 v;
        Vec3 expected;
    };
    // The length decides, not the single components: 8e-6 in both x and z is about 1.13e-5 long
    // and normalises, while 7e-6 in both is about 9.9e-6 and gives zero. A length of 1e-5 still
    // counts as zero.
    for (Case c : {Case{{3, 0, 4}, {0.6f, 0, 0.8f}}, Case{{1e-5f, 0, 0}, {0, 0, 0}},
                   Case{{0, 0, 0}, {0, 0, 0}}, Case{{2e-5f, 0, 0}, {1, 0, 0}},
                   Case{{8e-6f, 0, 8e-6f}, {0.70710677f, 0, 0.70710677f}},
                   Case{{7e-6f, 0, 7e-6f}, {0, 0, 0}}}) {
        EXPECT_EQ(c.v.Normalized(), c.expected) << c.v.x << ", " << c.v.z;
    }
    EXPECT_EQ(Vec2(1e-5f, 0).Normalized(), Vec2::Zero());
    EXPECT_EQ(Vec2(0, 5).Normalized(), Vec2(0, 1));
}

TEST(Vec, Helpers) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_FLOAT_EQ(Vec3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of coming out as NaN.
    EXPECT_FLOAT_EQ(Vec3::Angle({1, 0, 0}, {0, 0, 0}), 0.0f);
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), Vec3(2, 4, 6));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), Vec3(3, 6, 9));
    // The normal has length 2 on purpose: the projection must divide by its squared length, (1, 2,
    // 3) - (0, 2, 0) * 4 / 4.
    EXPECT_EQ(Vec3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), Vec3(1, 0, 3));
}

TEST(MathUtil, RoundToIntSaturatesOutsideTheIntRangeAndSendsNanToZero) {
    struct Case {
        float v;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Casting NaN or an out-of-range float to int is undefined in C++, so these must be caught
    // before the cast. Floats just below 2^31 are 128 apart, which makes 2147483520 the largest
    // one that fits.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0},     {inf, std::numeric_limits<int>::max()},
        {-inf, std::numeric_limits<int>::min()},          {3e9f, std::numeric_limits<int>::max()},
        {-3e9f, std::numeric_limits<int>::min()},         {2147483520.0f, 2147483520},
        {-2147483648.0f, std::numeric_limits<int>::min()}};
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.v), c.expected) << c.v;
}

TEST(MathUtil, RoundToIntSendsHalvesToEven) {
    struct Case {
        float v;
        int expected;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
                   Case{-1.5f, -2}, Case{-2.5f, -2}, Case{2.4999f, 2}, Case{2.5001f, 3},
                   Case{-2.6f, -3}, Case{7.0f, 7}, Case{1e6f + 0.5f, 1000000}}) {
        EXPECT_EQ(RoundToInt(c.v), c.expected) << c.v;
    }
}

TEST(MathUtil, AnglesAndScalars) {
    struct Case {
        float from, to, delta;
    };
    // The result is the shortest signed turn, and a half turn reads +180 from either side: 180 to
    // 0 gives 180, not -180. From 0 to 540 one full turn drops out and leaves 180.
    for (Case c : {Case{10, 30, 20}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                   Case{180, 0, 180}, Case{0, 540, 180}, Case{-720, 45, 45}}) {
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-3f) << c.from << " -> " << c.to;
    }
    EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
    // A plain fmod would keep the sign and give -10.
    EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.0f);
    // Equal ends would divide by zero; the answer is 0 whatever the value.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(InverseLerp(0, 10, 2.5f), 0.25f);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    // The step of 3 would overshoot to 12, so it stops at the target.
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(Color, HsvRoundTripAndLerp) {
    for (Color c : {Color(1, 0, 0), Color(0.2f, 0.6f, 0.4f), Color(0.5f, 0.5f, 0.5f),
                    Color(0.9f, 0.1f, 0.7f)}) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        // The grey has no saturation, so its hue carries no meaning but must still convert back.
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c);
    }
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Hue covers the circle in 0 to 1, not in degrees, so green lies at a third.
    EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::Green());
}

// Colours in models are linear; the engine's are display values under a 2.2 gamma. The
// baker writes linear ones that must come back as the very floats it started from.
TEST(Color, LinearAndDisplayValuesFollowTheGammaAndRoundTripExactly) {
    const Color linear = Color::DisplayToLinear({0.5f, 0.0f, 1.0f, 0.3f});
    EXPECT_NEAR(linear.r, 0.2176376f, 1e-6f);
    EXPECT_EQ(linear.g, 0.0f);
    EXPECT_EQ(linear.b, 1.0f);
    EXPECT_EQ(linear.a, 0.3f) << "alpha is not a colour";
    EXPECT_NEAR(Color::LinearToDisplay({0.2176376f, 0, 0, 1}).r, 0.5f, 1e-6f);
    EXPECT_EQ(Color::LinearToDisplay({0.5f, 0.5f, 0.5f, 0.25f}).a, 0.25f);

    // Counted rather than expected one by one, so a broken conversion gives one failure instead of
    // thousands.
    int changed = 0;
    auto roundTrip = [&](float v) {
        const float back = Color::LinearToDisplay(Color::DisplayToLinear({v, v, v, 1})).r;
        if (back != v) ++changed;
    };
    // These are the 256 levels of an 8-bit channel; the next loop adds a fine decimal grid up to
    // 1.
    for (int step = 0; step <= 255; ++step) roundTrip(static_cast<float>(step) / 255.0f);
    for (int i = 1; i <= 100000; ++i) roundTrip(static_cast<float>(i) / 100000.0f);
    EXPECT_EQ(changed, 0) << "display values that do not come back bit for bit";
}
