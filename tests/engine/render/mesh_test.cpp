/*
 * Checks that a Mesh keeps its vertex data consistent: the positions set the vertex count, and
 * indices, normals, UVs and blend shapes have to fit it. Each test starts from the two-triangle
 * quad of MakeQuad. Positions must be set before indices, because indices are checked against the
 * vertices present at the time of the call.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

using namespace engine;

namespace {

Mesh MakeQuad() {
    Mesh m("quad");
    m.SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    m.SetIndices({0, 2, 1, 0, 3, 2});  // clockwise seen from -z: faces the camera
    return m;
}

}  // namespace

TEST(Mesh, BadTrianglesAreRefusedAndTheOldOnesKept) {
    LogCapture log;
    Mesh m = MakeQuad();
    // Two indices are not a whole triangle. The next call has a whole one, but four vertices allow
    // indices 0 to 3 only.
    EXPECT_FALSE(m.SetIndices({0, 1}));
    EXPECT_FALSE(m.SetIndices({0, 1, 4}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Mesh 'quad': index 4 at 2 is past the 4 vertices"));
    EXPECT_EQ(m.TriangleCount(), 2u);
    EXPECT_FALSE(m.SetNormals({{0, 0, 1}}));
    EXPECT_TRUE(m.Normals().empty());
}

TEST(Mesh, NormalsAndBoundsComeFromThePositions) {
    Mesh m = MakeQuad();
    m.RecalculateNormals();
    // For triangle 0, 2, 1 the edges from vertex 0 are (2, 1, 0) and (2, 0, 0). Their cross
    // product is (0, 0, -2), which normalises to -z; the opposite winding would give +z.
    for (Vec3 n : m.Normals()) EXPECT_EQ(n, (Vec3{0, 0, -1}));
    EXPECT_EQ(m.BoundsMin(), (Vec3{0, 0, 0}));
    EXPECT_EQ(m.BoundsMax(), (Vec3{2, 1, 0}));
}

TEST(Mesh, BlendShapesAreFoundByIndexAndName) {
    LogCapture log;
    Mesh m = MakeQuad();
    EXPECT_EQ(m.AddBlendShape("close", std::vector<Vec3>(4, {0, -1, 0})), 0);
    EXPECT_EQ(m.AddBlendShape("wide", std::vector<Vec3>(4, {0, 1, 0})), 1);
    EXPECT_EQ(m.AddBlendShape("close", std::vector<Vec3>(4)), -1);  // name taken
    EXPECT_EQ(m.AddBlendShape("short", std::vector<Vec3>(3)), -1);  // wrong count
    EXPECT_EQ(log.Count(LogLevel::Error, "blend shape"), 2);
    EXPECT_EQ(m.BlendShapeCount(), 2);
    EXPECT_EQ(m.BlendShapeIndex("wide"), 1);
    EXPECT_EQ(m.BlendShapeIndex("smile"), -1);
    EXPECT_EQ(m.BlendShapeName(0), "close");
    EXPECT_EQ(m.BlendShapeName(7), "");
}

TEST(Mesh, EveryChangeMovesTheRevision) {
    Mesh m = MakeQuad();
    auto r = m.Revision();
    m.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_GT(m.Revision(), r);
    // Read again so that the next check measures SetPositions alone.
    r = m.Revision();
    m.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_GT(m.Revision(), r);
    EXPECT_EQ(m.UVs().size(), 4u);  // same vertex count: UVs kept
}

TEST(Mesh, ChangingTheVertexCountDropsWhatNoLongerFits) {
    LogCapture log;
    Mesh m = MakeQuad();
    m.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.AddBlendShape("close", std::vector<Vec3>(4));
    m.SetPositions({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.UVs().empty());
    EXPECT_EQ(m.TriangleCount(), 0u);
    EXPECT_EQ(m.BlendShapeCount(), 0);
    // This counts warnings, not kinds of data: UVs, triangles and blend shapes all go, with two
    // warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped"), 2);
}
