/*
 * Checks that blend shape weights deform a private copy of a shared mesh, and that this work is
 * done only when needed. Setting a weight just records it; RenderMesh does the blending when asked
 * for the mesh, and returns the earlier result if neither the weights nor the source have changed.
 * BlendCount and the mesh revision make that visible to the tests. Weights are percentages of a
 * shape's deltas, which are added to the source positions.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/log/log.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// A triangle with a "raise" shape that lifts vertex 2 by 2 units and a "push" shape
// that moves every vertex 1 unit along +z.
std::shared_ptr<Mesh> MakeLidMesh() {
    auto mesh = std::make_shared<Mesh>("lid");
    mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}});
    mesh->SetIndices({0, 1, 2});
    // A shape lists one delta per vertex in position order, with zeros for the vertices that stay
    // put.
    mesh->AddBlendShape("raise", {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    mesh->AddBlendShape("push", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    return mesh;
}

class SkinnedFixture : public ::testing::Test {
  protected:
    SkinnedFixture() {
        source = MakeLidMesh();
        skin = &scene.CreateObject("eyelid").AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(source);
    }
    // Goes through RenderMesh, so reading a vertex also carries out any pending blend. Tests that
    // count blends call RenderMesh themselves.
    Vec3 Vertex(int i) { return skin->RenderMesh()->Positions()[static_cast<size_t>(i)]; }

    Scene scene;
    std::shared_ptr<Mesh> source;
    SkinnedMeshRenderer* skin = nullptr;
};

}  // namespace

TEST_F(SkinnedFixture, WeightFiftyMovesVerticesHalfWay) {
    EXPECT_EQ(skin->BlendShapeCount(), 2);
    EXPECT_EQ(Vertex(2), (Vec3{0, 1, 0}));
    skin->SetBlendShapeWeight(0, 50.0f);
    EXPECT_EQ(Vertex(2), (Vec3{0, 2, 0}));  // half of the +2 delta
    EXPECT_EQ(Vertex(1), (Vec3{1, 0, 0}));  // vertices without a delta stay
    skin->SetBlendShapeWeight(0, 100.0f);
    EXPECT_EQ(Vertex(2), (Vec3{0, 3, 0}));
}

// Each shape adds its delta times weight / 100 to the source, and weights are not clamped to
// 0..100. For 25 and 100, vertex 2 gets y = 1 + 0.25 * 2 = 1.5 and z = 1; for 150 and 0 it gets y
// = 1 + 1.5 * 2 = 4. The cases run on one renderer, so a result must not build on the previous
// one.
TEST_F(SkinnedFixture, WeightsAddUpAndNegativeWeightsGoTheOtherWay) {
    struct Case {
        float raise, push;
        Vec3 vertex2;
    } cases[] = {
        {0, 0, {0, 1, 0}},       {50, 50, {0, 2, 0.5f}}, {-50, 0, {0, 0, 0}},
        {25, 100, {0, 1.5f, 1}}, {150, 0, {0, 4, 0}},
    };
    for (const auto& c : cases) {
        skin->SetBlendShapeWeight(0, c.raise);
        skin->SetBlendShapeWeight(1, c.push);
        EXPECT_EQ(Vertex(2), c.vertex2) << c.raise << ", " << c.push;
    }
}

TEST_F(SkinnedFixture, BlendsOnlyWhenAWeightChanges) {
    skin->SetBlendShapeWeight(0, 30.0f);
    auto mesh = skin->RenderMesh();
    // Read after RenderMesh, so the blend for weight 30 is already in the baseline.
    const int blends = skin->BlendCount();
    const auto revision = mesh->Revision();

    skin->RenderMesh();
    skin->SetBlendShapeWeight(0, 30.0f);  // same value: nothing to do
    scene.Step(1.0f / 60);
    scene.Step(1.0f / 60);
    EXPECT_EQ(skin->RenderMesh(), mesh);
    EXPECT_EQ(skin->BlendCount(), blends);
    EXPECT_EQ(mesh->Revision(), revision);

    skin->SetBlendShapeWeight(1, 10.0f);
    skin->SetBlendShapeWeight(1, 20.0f);  // two writes in a frame: one blend
    scene.Step(1.0f / 60);
    EXPECT_EQ(skin->BlendCount(), blends);  // nothing drew: nothing blended
    // The new blend is written into the same mesh object, so a holder of the pointer sees the
    // change through the higher revision.
    EXPECT_EQ(skin->RenderMesh(), mesh);    // the draw blends
    EXPECT_EQ(skin->BlendCount(), blends + 1);
    EXPECT_GT(mesh->Revision(), revision);
    // Only the last write counts: 20 percent of the +1 push gives 0.2. Vertex 0 has no raise
    // delta, so the weight of 30 does not show.
    EXPECT_EQ(mesh->Positions()[0], (Vec3{0, 0, 0.2f}));
}

TEST_F(SkinnedFixture, TheSourceMeshIsNeverChanged) {
    const auto revision = source->Revision();
    skin->SetBlendShapeWeight(0, 100.0f);
    auto blended = skin->RenderMesh();
    EXPECT_NE(blended, source);
    EXPECT_EQ(source->Positions()[2], (Vec3{0, 1, 0}));
    EXPECT_EQ(source->Revision(), revision);
    EXPECT_EQ(blended->Indices(), source->Indices());
    EXPECT_EQ(blended->UVs().size(), 3u);
}

TEST_F(SkinnedFixture, ShapesCanBeSetByName) {
    EXPECT_TRUE(skin->SetBlendShapeWeight("push", 40.0f));
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(1), 40.0f);
    LogCapture log;
    EXPECT_FALSE(skin->SetBlendShapeWeight("smile", 40.0f));
    // The warning carries the mesh name "lid", not the object name "eyelid".
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "SkinnedMeshRenderer 'lid': no blend shape named 'smile'"));
}

TEST_F(SkinnedFixture, BadIndicesAndWeightsAreLoggedAndIgnored) {
    LogCapture log;
    skin->SetBlendShapeWeight(0, 20.0f);
    skin->SetBlendShapeWeight(2, 50.0f);
    skin->SetBlendShapeWeight(-1, 50.0f);
    skin->SetBlendShapeWeight(0, std::numeric_limits<float>::quiet_NaN());
    // Indices 2 and -1 lie just outside the two shapes and give one warning each.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no blend shape"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not a number"), 1);
    // The rejected NaN leaves the earlier 20 in place, so vertex 2 ends at 1 + 0.2 * 2 = 1.4.
    // Reading a weight past the end gives 0.
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 20.0f);
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(5), 0.0f);
    EXPECT_EQ(Vertex(2), (Vec3{0, 1.4f, 0}));
}

TEST_F(SkinnedFixture, NormalDeltasAreBlendedAndRenormalised) {
    auto mesh = std::make_shared<Mesh>("tilt");
    mesh->SetPositions({{0, 0, 0}});
    mesh->SetNormals({{0, 0, -1}});
    mesh->AddBlendShape("tilt", {{0, 0, 0}}, {{0, 2, 1}});  // full weight turns it to +y
    skin->SetSharedMesh(mesh);
    // (0, 0, -1) plus half of (0, 2, 1) has length of about 1.118, so the result must be scaled
    // back to unit length, about (0, 0.894, -0.447).
    skin->SetBlendShapeWeight(0, 50.0f);  // (0, 1, -0.5) before normalising
    Vec3 n = skin->RenderMesh()->Normals()[0];
    EXPECT_EQ(n, (Vec3{0, 1, -0.5f}).Normalized());
}

TEST_F(SkinnedFixture, AnEditedSourceIsBlendedAgain) {
    skin->SetBlendShapeWeight(0, 50.0f);
    // Blends once first, so that the edit below makes an existing result stale. No call on the
    // renderer announces the edit, yet the next read gives 10 + 0.5 * 2 = 11.
    skin->RenderMesh();
    source->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 10, 0}});
    EXPECT_EQ(Vertex(2), (Vec3{0, 11, 0}));
}

TEST(SkinnedMeshRenderer, AMeshWithoutShapesIsDrawnAsIs) {
    Scene scene;
    auto& skin = scene.CreateObject("s").AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skin.RenderMesh(), nullptr);
    auto plain = std::make_shared<Mesh>("plain");
    plain->SetPositions({{1, 2, 3}});
    skin.SetSharedMesh(plain);
    // With nothing to blend the source itself is handed out, without a copy. Before a mesh is set
    // the result is null.
    EXPECT_EQ(skin.RenderMesh(), plain);
    EXPECT_EQ(skin.BlendCount(), 0);
}

TEST(SkinnedMeshRenderer, InstantiateCopiesTheWeights) {
    Scene scene;
    auto& skin = scene.CreateObject("s").AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMesh(MakeLidMesh());
    skin.SetBlendShapeWeight(0, 50.0f);
    auto* copy = scene.Instantiate(skin.Owner()).GetComponent<SkinnedMeshRenderer>();
    // The copy shares the source mesh, while the weights and the blended mesh are its own.
    EXPECT_EQ(copy->SharedMesh(), skin.SharedMesh());
    EXPECT_FLOAT_EQ(copy->GetBlendShapeWeight(0), 50.0f);
    EXPECT_EQ(copy->RenderMesh()->Positions()[2], (Vec3{0, 2, 0}));
    EXPECT_NE(copy->RenderMesh(), skin.RenderMesh());  // each copy blends its own
}
