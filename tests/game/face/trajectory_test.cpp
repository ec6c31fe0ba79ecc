/*
 * Checks the geometry of a shot as plain maths, with no scene. Tables of cases go through the
 * parabola fit, the angle and the sling direction one at a time, then through the construction
 * that yields the directions and the dots. Construction leaves its fit in the parabola passed to
 * it, and sampling the curve needs that same parabola together with the direction from the same
 * result. Degenerate input, such as two points at one depth, must still give finite numbers.
 */
#include "game/face/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;
using game::ParabolaFunc;
using game::Trajectory;

TEST(ParabolaFunc, FitPassesThroughBothPoints) {
    struct Case {
        float x0, y0, x1, y1, height;
    };
    // x is the depth along the shot and y the height. The sets include equal heights and a shot
    // that runs towards smaller x, where x1 - x0 is negative.
    const Case cases[] = {
        {-20, -4, -1, 0, 1},                              // sling to the face front, short sling
        {-20, -4, -1, 0, 5},                              // longer sling, stronger curve
        {-20, -4, -1.2f, -0.5f, 2.5f}, {0, 0, 10, 0, 1},  // level shot
        {5, 3, -5, -3, 0.5f},                             // flying towards -z
    };
    for (const Case& c : cases) {
        ParabolaFunc f;
        // The 99 is a decoy: only x and y of the second point may influence the fit.
        f.InitFuncWithInitialValues({c.x0, c.y0}, {c.x1, c.y1, 99.0f}, c.height);
        ASSERT_TRUE(f.IsValid());
        EXPECT_NEAR(f.GetValue(c.x0), c.y0, 1e-3f) << c.x0 << "," << c.y0;
        EXPECT_NEAR(f.GetValue(c.x1), c.y1, 1e-3f) << c.x1 << "," << c.y1;
        // Opens downward for a positive height: the vertex is the highest point.
        float mid = (c.x0 + c.x1) * 0.5f;
        // With unequal end heights the vertex is not at the midpoint, so the test compares with a
        // point 100 further on, far enough for the downward curve to outweigh the slope between
        // the ends.
        EXPECT_LT(f.GetValue(mid + 100.0f), f.GetValue(mid));
    }
}

// The curve is y = c - g (x - b)^2, with its vertex at (b, c). For (0, 0) to (2, 2) with g = 1: b
// = (0 + 2 + 2 / 2) / 2 = 1.5 and c = (2 + 4)^2 / 16 = 2.25. Putting the ends back gives 2.25 -
// 2.25 = 0 and 2.25 - 0.25 = 2.
TEST(ParabolaFunc, VertexFormulas) {
    struct Case {
        float x0, x1, y0, y1, g, b, c;
    };
    // b = (x0 + x1 + (y1 - y0) / ((x1 - x0) g)) / 2
    // c = (y1 - y0 + g (x1 - x0)^2)^2 / (4 g (x1 - x0)^2) + y0
    const Case cases[] = {
        {0, 10, 0, 0, 0.02f, 5.0f, 0.5f},
        {0, 2, 0, 2, 1.0f, 1.5f, 2.25f},
        {-20, -1, -4, 0, 0.02f, (-21.0f + 4.0f / (19.0f * 0.02f)) * 0.5f,
         (4.0f + 0.02f * 361.0f) * (4.0f + 0.02f * 361.0f) / (4.0f * 0.02f * 361.0f) - 4.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ParabolaFunc::CalcB(c.x0, c.x1, c.y0, c.y1, c.g), c.b, 1e-4f);
        EXPECT_NEAR(ParabolaFunc::CalcC(c.x0, c.x1, c.y0, c.y1, c.g), c.c, 1e-3f);
    }
}

TEST(ParabolaFunc, SameDepthOrNoHeightGivesNoCurveAndNoNaN) {
    ParabolaFunc f;
    // Both points have x = -1, so x1 - x0 is 0 and the vertex formulas would divide by zero.
    f.InitFuncWithInitialValues({-1, 0}, {-1, 3, 0}, 2.0f);
    EXPECT_FALSE(f.IsValid());
    // An invalid curve answers 0 for height and slope, so a caller that adds them gets a straight
    // line instead of NaN.
    EXPECT_EQ(f.HeightAbove({0, 1, -1}), 0.0f);
    EXPECT_EQ(f.SlopeAt(-1), 0.0f);
    // The depths differ this time, so the zero height alone must make the fit invalid.
    f.InitFuncWithInitialValues({-5, 0}, {-1, 3, 0}, 0.0f);
    EXPECT_FALSE(f.IsValid());
}

// The angle is in degrees and positive towards -x. A direction with y = 0 is a special case that
// gives 0, although (1, 0, 0) lies 90 degrees from up.
TEST(Trajectory, DirectionAngleFromUp) {
    struct Case {
        Vec3 dir;
        float angle;
    };
    const Case cases[] = {
        {{0, 1, 0}, 0.0f}, {{-1, 1, 0}, 45.0f}, {{1, 1, 0}, -45.0f},   {{0, -1, 0}, 180.0f},
        {{1, 0, 0}, 0.0f}, {{-3, 0, 2}, 0.0f},  {{-1, -1, 0}, 135.0f}, {{1, -1, 0}, -135.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Trajectory::CalculateDirectionAngleFromUp(c.dir), c.angle, 1e-4f)
            << c.dir.x << "," << c.dir.y;
}

TEST(Trajectory, SlingDirection) {
    const Vec3 centre{0, 0, 0};
    const Vec3 sling{0, -4, -20};
    struct Case {
        const char* what;
        Vec3 landing;
        std::optional<Vec3> face;
        Vec3 expected;  // normalised
    };
    // The sling points from the centre-sling line towards the landing. sling * 0.05 = (0, -0.2,
    // -1) lies on that line and leaves no direction, so up is used, as it is without a face. The
    // side cases are that same point moved by 1 along x, so the answer is purely +x or -x.
    const Case cases[] = {
        {"on one line with the centre", sling * 0.05f, centre, {0, 1, 0}},
        {"no face collider", {0, 1, -1}, std::nullopt, {0, 1, 0}},
        {"landing to the +x side", {1, -0.2f, -1}, centre, {1, 0, 0}},
        {"landing to the -x side", {-1, -0.2f, -1}, centre, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 dir = Trajectory::CalculateSlingDirection(sling, c.landing, c.face);
        // Only the direction is compared, so the length of the result does not matter here.
        Vec3 n = dir.Normalized();
        EXPECT_NEAR(n.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(n.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(n.z, c.expected.z, 1e-4f) << c.what;
    }
    // Landing above the centre-sling line: the sling points up, at right angles to it.
    Vec3 up = Trajectory::CalculateSlingDirection(sling, {0, 1, -1}, centre);
    EXPECT_GT(up.y, 0.0f);
    // Removing from (0, 1, -1) its share along the sling leaves about (0, 1.154, -0.231), whose
    // dot product with (0, -4, -20) is 0.
    EXPECT_NEAR(Vec3::Dot(up, sling), 0.0f, 1e-3f);
}

TEST(Trajectory, OrbitHasTenPointsStrictlyBetweenSlingAndLanding) {
    const Vec3 from{0, -4, -20};
    const Vec3 landings[] = {{0, 0, -1},
                             {0.8f, 0.3f, -0.6f},
                             {-0.7f, -0.6f, -0.4f},
                             {0, -0.2f, -20}};  // the last at the sling's depth
    // The last landing has no depth difference, so no parabola can be fitted and the dots must
    // come out finite without one.
    for (Vec3 to : landings) {
        ParabolaFunc parabola;
        game::TrajectoryResult r = Trajectory::Construct(from, to, Vec3{0, 0, 0}, parabola);
        ASSERT_EQ(r.orbitPoints.size(), 10u);
        float lastT = 0.0f;
        for (size_t i = 0; i < r.orbitPoints.size(); ++i) {
            const Vec3& p = r.orbitPoints[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_NE(p, from);
            EXPECT_NE(p, to);
            // Progress along the shot grows point by point.
            Vec3 d = to - from;
            // t is the share of the straight line covered: 0 at the sling, 1 at the landing.
            float t = Vec3::Dot(p - from, d) / d.SqrMagnitude();
            EXPECT_GT(t, lastT);
            EXPECT_LT(t, 1.0f);
            lastT = t;
        }
        // Both directions are unit vectors, so scaling them by a length gives exactly that length.
        EXPECT_NEAR(r.slingDir.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(r.pullDir.Magnitude(), 1.0f, 1e-4f);
    }
}

TEST(Trajectory, CurveBulgesTowardTheSlingDirection) {
    const Vec3 from{0, -4, -20};
    // At z = -0.9 the centre-sling line is at y = -0.18, so this landing is 0.68 above it.
    const Vec3 to{0, 0.5f, -0.9f};  // above the centre-sling line
    ParabolaFunc parabola;
    game::TrajectoryResult r = Trajectory::Construct(from, to, Vec3{0, 0, 0}, parabola);
    EXPECT_GT(r.slingDir.y, 0.0f);
    const Vec3 mid = r.orbitPoints[4];
    // Ten dots split the shot into eleven steps, so index 4 is at 5/11. The straight line is there
    // at y = -4 + 4.5 * 5 / 11, about -1.95, and the dot must be higher.
    Vec3 straight = from + (to - from) * (5.0f / 11.0f);
    EXPECT_GT(mid.y, straight.y);
}

// Under a ceiling the arc is flattened just enough: every point of the curve (dots and
// flight alike) stays below the plane by its margin, and an arc already clear keeps
// its height.
TEST(Trajectory, ACeilingFlattensTheArcOnlyAsMuchAsItMust) {
    const Vec3 from{0, -4, -20}, to{0.3f, 0.8f, -0.8f};
    struct Case {
        const char* name;
        float ceilingY;  // a level plane at this height
        bool isFlattened;
    };
    const Case cases[] = {
        {"far above", 50.0f, false},
        {"cutting the top of the arc", 1.0f, true},
        {"a margin above the landing", 0.92f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A point on the plane, its normal and the margin. The limits become 49.9, 0.9 and 0.82;
        // the last leaves only 0.02 above the landing at y = 0.8.
        const game::ArcCeiling ceiling{{0, c.ceilingY, 0}, {0, 1, 0}, 0.1f};
        // Two parabolas are needed, since each construction writes its own fit and both curves are
        // sampled afterwards.
        ParabolaFunc free, limited;
        const game::TrajectoryResult r0 = Trajectory::Construct(from, to, Vec3::Zero(), free);
        const game::TrajectoryResult r1 =
            Trajectory::Construct(from, to, Vec3::Zero(), limited, ceiling);
        float highestFree = -1e9f, highest = -1e9f;
        // 101 samples, both ends included, also catch a peak that falls between two dots.
        for (int i = 0; i <= 100; ++i) {
            const float t = i / 100.0f;
            highestFree =
                std::max(highestFree, Trajectory::PointOnCurve(from, to, t, r0.slingDir, free).y);
            highest =
                std::max(highest, Trajectory::PointOnCurve(from, to, t, r1.slingDir, limited).y);
        }
        EXPECT_LE(highest, c.ceilingY - 0.1f + 1e-3f);
        if (c.isFlattened) {
            EXPECT_LT(highest, highestFree);
            EXPECT_GT(highest, c.ceilingY - 0.3f) << "flattened more than it had to be";
        } else {
            // Exact equality is intended: a ceiling that does not touch the arc must leave the
            // curve unchanged.
            EXPECT_EQ(highest, highestFree);
        }
        EXPECT_EQ(r1.slingLength, r0.slingLength);  // the arrow still shows the pull
        for (const Vec3& p : r1.orbitPoints) EXPECT_LE(p.y, c.ceilingY - 0.1f + 1e-3f);
    }
}
