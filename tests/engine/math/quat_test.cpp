/*
 * Pins down the conventions of the quaternion and matrix code: angles in degrees, the order of
 * Euler turns, the direction of a positive turn and which factor of a product acts first. The
 * checks mostly turn a vector or compare whole rotations, since different angles or components can
 * stand for one turn. EXPECT_EQ uses the types' own equality, which takes q and -q as equal. The
 * closing tests cover boxes and determinants under a Mat4.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"

using namespace engine;

namespace {

// Same angles within a small tolerance, treating 0 and 360 as the same reading.
::testing::AssertionResult SameAngles(Vec3 got, Vec3 want) {
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(got[i] - want[i]);
        // Takes the short way round: 359.9995 against 0 differs by 359.9995, which becomes 0.0005
        // and passes. This needs both angles within 0 to 360, and the caller checks the readings
        // for that itself.
        d = std::fmin(d, 360.0f - d);
        if (d > 1e-3f)
            return ::testing::AssertionFailure()
                   << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                   << ", " << want.y << ", " << want.z << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Quat, EulerAnglesReadBackInTheirCanonicalRange) {
    struct Case {
        Vec3 set;
        Vec3 reads;
    };
    const Case cases[] = {
        {{-15, 20, 7}, {345, 20, 7}},
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{360, 720, -360}, {0, 0, 0}},
        {{10, 370, 5}, {10, 10, 5}},
        {{80, 200, 300}, {80, 200, 300}},
        {{89, 30, 40}, {89, 30, 40}},
        {{-89.5f, 30, 40}, {270.5f, 30, 40}},
        // x beyond 90 folds: the same turn read with x from asin.
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{135, 90, 10}, {45, 270, 190}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::Euler(c.set);
        Vec3 e = q.EulerAngles();
        EXPECT_TRUE(SameAngles(e, c.reads))
            << "set " << c.set.x << ", " << c.set.y << ", " << c.set.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // An asin gives x from -90 to 90, which wraps to 0 to 90 or 270 to 360. A set x of 135
        // therefore reads 180 - 135 = 45, and y and z each shift by 180 to make up for it: 90 to
        // 270 and 10 to 190.
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f);
        EXPECT_EQ(Quat::Euler(e), q) << "reading back gives the same turn";
    }
}

// With x at 90 or -90, y and z turn about the same line, so only their combination is fixed and
// the readings may differ from the angles set. That is why turns are compared here, not angles.
TEST(Quat, GimbalLockedAnglesStillGiveTheSameTurn) {
    for (Vec3 set : {Vec3(90, 30, 0), Vec3(90, 30, 20), Vec3(-90, 10, 50), Vec3(89.99f, 5, 70)}) {
        Quat q = Quat::Euler(set);
        Vec3 e = q.EulerAngles();
        EXPECT_EQ(Quat::Euler(e), q) << set.x << ", " << set.y << ", " << set.z;
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f);
    }
}

TEST(Quat, AxisConventions) {
    struct Case {
        const char* name;
        Quat q;
        Vec3 in;
        Vec3 out;
    };
    // In the quarter turns the result is the cross product of axis and input: y cross z is x, x
    // cross z is -y, z cross x is y. A turn of the wrong sign would land on the opposite vector.
    const Case cases[] = {
        {"+90 about y turns +z onto +x", Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward(),
         Vec3::Right()},
        {"+90 about x turns +z onto -y", Quat::AngleAxis(90, Vec3::Right()), Vec3::Forward(),
         Vec3::Down()},
        {"+90 about z turns +x onto +y", Quat::AngleAxis(90, Vec3::Forward()), Vec3::Right(),
         Vec3::Up()},
        {"Euler y=90 is the same as AngleAxis", Quat::Euler(0, 90, 0), Vec3::Forward(),
         Vec3::Right()},
        {"a zero axis gives no turn", Quat::AngleAxis(90, Vec3::Zero()), Vec3(1, 2, 3),
         Vec3(1, 2, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.q * c.in, c.out) << c.name;
}

TEST(Quat, ProductTurnsByTheRightHandFactorFirst) {
    Quat aboutY = Quat::AngleAxis(90, Vec3::Up());
    Quat aboutX = Quat::AngleAxis(90, Vec3::Right());
    // aboutY * aboutX: +z goes to -y by x first, and y leaves -y alone.
    EXPECT_EQ((aboutY * aboutX) * Vec3::Forward(), Vec3::Down());
    // aboutX * aboutY: +z goes to +x by y first, and x leaves +x alone.
    EXPECT_EQ((aboutX * aboutY) * Vec3::Forward(), Vec3::Right());
    // Euler is z, then x, then y.
    Quat e = Quat::Euler(30, 40, 50);
    // The right-hand factor acts first, so the z turn of 50 is written last.
    Quat built = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                 Quat::AngleAxis(50, Vec3::Forward());
    EXPECT_EQ(e, built);
    EXPECT_EQ(Quat::Inverse(e) * (e * Vec3(1, 2, 3)), Vec3(1, 2, 3));
}

TEST(Quat, MatrixAgreesWithTheQuaternion) {
    Quat q = Quat::Euler(-15, 20, 7);
    Mat4 m = Mat4::TRS({1, 2, 3}, q, {2, 2, 2});
    Vec3 p{0.5f, -1, 4};
    // The matrix scales, then turns, then moves: p doubles to (1, -2, 8), is turned by q and is
    // then shifted by (1, 2, 3).
    EXPECT_EQ(m.ApplyToPoint(p), q * (p * 2.0f) + Vec3(1, 2, 3));
    EXPECT_EQ(m.Inverse().ApplyToPoint(m.ApplyToPoint(p)), p);
}

TEST(Quat, LookAndFromToRotations) {
    struct Case {
        Vec3 from, to;
    };
    // The two opposite pairs have a zero cross product and so no single turning axis; any half
    // turn that lands on the target passes. The last pair is not of unit length, hence the
    // normalising below.
    for (Case c : {Case{{0, 0, 1}, {1, 0, 0}}, Case{{0, 0, 1}, {0, 0, -1}},
                   Case{{1, 0, 0}, {-1, 0, 0}}, Case{{1, 2, 3}, {-3, 1, 0.5f}}}) {
        Quat q = Quat::TurnBetween(c.from, c.to);
        EXPECT_EQ(q * c.from.Normalized(), c.to.Normalized());
    }
    Quat look = Quat::Facing({0, 0, -1});
    EXPECT_EQ(look * Vec3::Forward(), Vec3(0, 0, -1));
    EXPECT_EQ(look * Vec3::Up(), Vec3::Up());
    Quat up = Quat::Facing({0, 1, 0});  // forward parallel to up: still looks there
    EXPECT_EQ(up * Vec3::Forward(), Vec3::Up());
    // A zero vector names no direction, so the result is no turn.
    EXPECT_EQ(Quat::Facing(Vec3::Zero()), Quat::Identity());
}

TEST(Quat, SlerpAndAngle) {
    Quat a = Quat::Identity();
    Quat b = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // The factor is clamped: 2 stops at b and does not go on to 180 degrees.
    EXPECT_EQ(Quat::Slerp(a, b, 2.0f), b);
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_EQ(negB, b) << "q and -q are the same turn";
    // Blending straight towards the negated form would go the long way round and give 135 degrees
    // halfway; one sign has to be flipped first to get 45.
    EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, negB, 0.5f)), 45.0f, 1e-3f);
}

// The box around a transformed box: a turn widens it, a move and a scale carry it.
TEST(Mat4, TransformBoxBoundsEveryTransformedCorner) {
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 min, max;
    };
    const float h = std::sqrt(2.0f);  // a unit half-size turned 45 degrees reaches this far
    const Case cases[] = {
        {"identity", Mat4::Identity(), {-1, -1, -1}, {1, 1, 1}},
        {"moved and scaled",
         Mat4::TRS({1, 2, 3}, Quat::Identity(), {2, 1, 1}),
         {-1, 1, 2},
         {3, 3, 4}},
        {"turned 45 degrees about z", Mat4::Rotate(Quat::Euler(0, 0, 45)), {-h, -h, -1}, {h, h, 1}},
        {"mirrored in x", Mat4::Scale({-1, 1, 1}), {-1, -1, -1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 lo, hi;
        // Mirroring swaps the two x faces: carrying only the min and max corners over would give
        // lo.x = 1 and hi.x = -1, so the bounds must be put in order on each axis.
        c.m.TransformBox({-1, -1, -1}, {1, 1, 1}, lo, hi);
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max);
    }
}

// The sign tells the renderer which way a mesh's faces wind on screen.
TEST(Mat4, DeterminantIsTheVolumeScaleAndTurnsNegativeWhenMirrored) {
    // Only the scale counts, 2 * 3 * 4 = 24; the turn and the move leave volume alone.
    EXPECT_NEAR(Mat4::TRS({5, 6, 7}, Quat::Euler(30, 40, 50), {2, 3, 4}).Determinant3x3(), 24.0f,
                1e-3f);
    EXPECT_NEAR(Mat4::TRS({}, Quat::Euler(0, 90, 0), {-1, 1, 1}).Determinant3x3(), -1.0f, 1e-5f);
    // Mirroring two axes equals a half turn about z, so the sign is positive again.
    EXPECT_NEAR(Mat4::Scale({-1, -1, 1}).Determinant3x3(), 1.0f, 1e-6f);
}
