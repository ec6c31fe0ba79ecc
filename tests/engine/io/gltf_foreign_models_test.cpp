// Models our baker did not write (tests/data/io/gltf, made by an independent glTF
// writer: tests/gltf/make_fixtures.mjs) import as they were modelled: textures the right
// way up, several materials in one mesh, every index size, interleaved and sparse data,
// matrix and TRS transforms, named morph targets, vertex colours, linear colours shown
// as display values, computed normals; what the game does not use is skipped with one
// warning, a required extension refused.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/io/gltf_importer.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check for that. The
// stream buffer iterators copy every byte, whitespace included.
std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(FACESLING_TEST_DATA_DIR) + "/io/gltf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A failed import
// therefore still returns null, and each caller has to assert the model before using it.
std::unique_ptr<engine::SceneObject> Import(const std::string& name) {
    std::vector<std::uint8_t> bytes = Fixture(name);
    EXPECT_FALSE(bytes.empty()) << name;
    std::string error;
    auto model = engine::ImportGlb(bytes, name, error);
    EXPECT_TRUE(model) << name << ": " << error;
    return model;
}

engine::MeshRenderer& RendererOf(engine::SceneObject& o) {
    auto* r = o.GetComponent<engine::MeshRenderer>();
    EXPECT_NE(r, nullptr) << o.Name();
    return *r;
}

// Compares channel by channel, alpha included. The bound is inclusive, so a tolerance of 0 demands
// exact equality.
bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

// The small distance absorbs float rounding from rotating vectors, computing normals and taking a
// matrix apart.
bool Near(Vec3 a, Vec3 b) {
    return (a - b).Magnitude() < 1e-4f;
}

}  // namespace

// The picture's top half is red: the top corners of the quad must sample red and the
// bottom ones blue, through the texture's own row order.
TEST(GltfForeignModels, TexturedQuadsSampleTheirPictureTheRightWayUp) {
    struct Case {
        const char* file;
        float tolerance;  // JPEG is lossy
        Color factor;
    };
    // The JPEG quad's factor is (1, 0.5, 0.5) in linear light: 0.5 shows as 0.5^(1/2.2).
    const Case cases[] = {{"textured_quad_png.glb", 0.0f, Color(1, 1, 1, 1)},
                          {"textured_quad_jpeg.glb", 0.1f, Color(1, 0.72974f, 0.72974f, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        auto model = Import(c.file);
        ASSERT_TRUE(model);
        EXPECT_TRUE(log.Lines().empty());
        engine::SceneObject* quad = model->FindChild("Quad");
        ASSERT_NE(quad, nullptr);
        engine::MeshRenderer& renderer = RendererOf(*quad);
        const auto& mesh = renderer.SharedMesh();
        const auto& material = renderer.SharedMaterial();
        ASSERT_TRUE(mesh && material && material->MainTexture());
        EXPECT_EQ(material->MainColor(), c.factor);
        const auto& texture = *material->MainTexture();
        ASSERT_EQ(mesh->UVs().size(), 4u);
        for (size_t v = 0; v < 4; ++v) {
            engine::Vec2 uv = mesh->UVs()[v];
            int x = static_cast<int>(std::lround(uv.x * (texture.Width() - 1)));
            int y = static_cast<int>(std::lround(uv.y * (texture.Height() - 1)));
            Color expected = mesh->Positions()[v].y > 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
            EXPECT_TRUE(Near(texture.GetPixel(x, y), expected, c.tolerance))
                << "vertex " << v << " at uv (" << uv.x << ", " << uv.y << ")";
        }
    }
}

TEST(GltfForeignModels, AMeshOfSeveralMaterialsDrawsOnePieceForEach) {
    LogCapture log;
    auto model = Import("pieces.glb");
    ASSERT_TRUE(model);
    engine::SceneObject* pieces = model->FindChild("Pieces");
    ASSERT_NE(pieces, nullptr);
    // The first piece sits on the node itself and the others on children numbered from 1. Pieces
    // are counted by material, not by primitive.
    struct Case {
        engine::SceneObject* object;
        const char* material;
        size_t vertices;
    };
    // The two red primitives (8-bit and 32-bit indices) share one mesh.
    const Case cases[] = {{pieces, "Red", 6},
                          {pieces->FindChild("Pieces_1"), "Green", 3},
                          {pieces->FindChild("Pieces_2"), "Painted", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        ASSERT_NE(c.object, nullptr);
        engine::MeshRenderer& renderer = RendererOf(*c.object);
        ASSERT_TRUE(renderer.SharedMesh() && renderer.SharedMaterial());
        EXPECT_EQ(renderer.SharedMaterial()->Name(), c.material);
        EXPECT_EQ(renderer.SharedMesh()->VertexCount(), c.vertices);
        // No vertex is shared between triangles in these pieces, so 6 vertices make 2 triangles
        // and 3 make 1.
        EXPECT_EQ(renderer.SharedMesh()->TriangleCount(), c.vertices / 3);
    }
    const auto& red = *RendererOf(*pieces).SharedMesh();
    EXPECT_EQ(red.Positions()[3], Vec3(4, 0, 0)) << "the 32-bit primitive follows the 8-bit one";
    // The second triangle is the first with 3 added to each index, since its vertices follow the
    // first primitive's three. Without that shift both would draw the same corners. The order 0,
    // 2, 1 goes with the mirrored z, which reverses the winding.
    EXPECT_EQ(red.Indices(), (std::vector<std::uint32_t>{0, 2, 1, 3, 5, 4}));
    EXPECT_EQ(RendererOf(*pieces).SharedMaterial()->MainColor(), Color(1, 0, 0, 1));

    // No indices, vertex colours, no normals: colours kept, normals worked out facing the
    // viewer (glTF's +z is the game's -z).
    const auto& painted = *RendererOf(*pieces->FindChild("Pieces_2")).SharedMesh();
    EXPECT_EQ(painted.Colors(),
              (std::vector<Color>{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)}));
    // The count is asserted first because the loop below would pass without checking anything if
    // no normals had been made.
    ASSERT_EQ(painted.Normals().size(), 3u);
    for (Vec3 n : painted.Normals()) EXPECT_TRUE(Near(n, Vec3(0, 0, -1))) << n.x << n.y << n.z;
    EXPECT_TRUE(red.Colors().empty()) << "a mesh without colours stays white";
}

// glTF's colour factor and vertex colours are linear; the engine's colours are display
// values (its shaders linearise them with a 2.2 gamma), so linear 0.2176 shows as 0.5.
// Alpha is coverage, taken as it is.
TEST(GltfForeignModels, LinearColoursShowAsTheDisplayShadesTheyWereMadeFrom) {
    LogCapture log;
    auto model = Import("linear_colours.glb");
    ASSERT_TRUE(model);
    EXPECT_TRUE(log.Lines().empty());
    struct Case {
        const char* node;
        float tolerance;  // 16-bit steps are coarse in the dark
        float alpha;
    };
    for (const Case& c : {Case{"Floats", 1e-5f, 1.0f}, Case{"Shorts", 1e-4f, 0.5f}}) {
        SCOPED_TRACE(c.node);
        engine::SceneObject* node = model->FindChild(c.node);
        ASSERT_NE(node, nullptr);
        engine::MeshRenderer& renderer = RendererOf(*node);
        ASSERT_TRUE(renderer.SharedMesh() && renderer.SharedMaterial());
        EXPECT_TRUE(
            Near(renderer.SharedMaterial()->MainColor(), Color(0.25f, 0.5f, 0.75f, 0.6f), 1e-5f));
        const std::vector<Color>& colours = renderer.SharedMesh()->Colors();
        ASSERT_EQ(colours.size(), 3u);
        const float shades[] = {0.25f, 0.5f, 0.75f};
        for (size_t v = 0; v < 3; ++v) {
            const float d = shades[v];
            EXPECT_TRUE(Near(colours[v], Color(d, d, d, c.alpha), c.tolerance))
                << "vertex " << v << ": " << colours[v].r << " " << colours[v].a;
        }
    }
}

TEST(GltfForeignModels, MorphTargetsTakeTheirNamesAndSparseDeltas) {
    LogCapture log;
    auto model = Import("morph_targets.glb");
    ASSERT_TRUE(model);
    engine::SceneObject* lip = model->FindChild("Lip");
    ASSERT_NE(lip, nullptr);
    auto* renderer = lip->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const auto& mesh = *renderer->SharedMesh();
    ASSERT_EQ(mesh.BlendShapeCount(), 2);
    EXPECT_EQ(mesh.BlendShapeName(0), "Smile");
    EXPECT_EQ(mesh.BlendShapeName(1), "Close");
    const auto& smile = mesh.BlendShapes()[0].deltaPositions;
    const auto& close = mesh.BlendShapes()[1].deltaPositions;
    // Vertices a sparse target does not list keep a zero delta, so each list still has one entry
    // for each of the four vertices. Exact comparison works because 0.5 and -1 have exact float
    // values.
    EXPECT_EQ(smile, (std::vector<Vec3>{{}, {}, Vec3(0, 0.5f, 0), {}}));
    EXPECT_EQ(close, (std::vector<Vec3>{{}, {}, {}, Vec3(0, -1, 0)}));
    // The starting weights come with the model: only the first shape is partly applied before any
    // code sets one.
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 25.0f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);
}

// A node placed by a matrix lands where the same placement as TRS does.
TEST(GltfForeignModels, AMatrixAndTheSameTrsPlaceANodeAlike) {
    LogCapture log;
    auto model = Import("transforms.glb");
    ASSERT_TRUE(model);
    engine::SceneObject* trs = model->FindChild("ByTRS");
    engine::SceneObject* matrix = model->FindChild("ByMatrix");
    ASSERT_TRUE(trs && matrix);
    // Both nodes are held to the same fixed numbers instead of to each other, so an error common
    // to both paths fails too.
    for (engine::SceneObject* o : {trs, matrix}) {
        SCOPED_TRACE(o->Name());
        const engine::Transform& t = o->GetTransform();
        EXPECT_TRUE(Near(t.LocalPosition(), Vec3(1, 2, -3))) << "z is mirrored";
        // The scale stays positive: mirroring z must show in position and rotation, not as a
        // negative scale.
        EXPECT_TRUE(Near(t.LocalScale(), Vec3(2, 2, 2)));
        // +90 about glTF's y is -90 here: forward (+z) turns to -x.
        EXPECT_TRUE(Near(t.LocalRotation() * Vec3(0, 0, 1), Vec3(-1, 0, 0)));
        // Together with the forward check this fixes the whole rotation. Turning vectors avoids
        // comparing quaternions, where q and -q mean the same rotation.
        EXPECT_TRUE(Near(t.LocalRotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)));
        ASSERT_EQ(o->ChildCount(), 1u);
        // The child's offset is mirrored in its own local space too, and is not scaled by the
        // parent's 2.
        EXPECT_TRUE(Near(o->Child(0).GetTransform().LocalPosition(), Vec3(0, 0, -1)));
    }
}

TEST(GltfForeignModels, WhatTheGameDoesNotUseIsSkippedWithOneWarning) {
    LogCapture log;
    auto model = Import("unused_features.glb");
    ASSERT_TRUE(model);
    engine::SceneObject* body = model->FindChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(RendererOf(*body).SharedMesh()) << "the skinned mesh still draws";
    // Five kinds of skipped content share one line, so a file with many extras does not flood the
    // log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // The full text is pinned, counts and order of the kinds included, so a change to the
    // importer's wording has to be made here as well.
    EXPECT_EQ(log.Lines()[0].text,
              "unused_features.glb: skipped what the game does not use: 1 skin (drawn in rest "
              "pose), 1 animation, 1 camera (the scene has its own), 1 light (the scene has its "
              "own), extension EXT_facesling_sparkle.");
}

// The one extension read: no warning, and the material draws unlit.
TEST(GltfForeignModels, AnUnlitMaterialDrawsWithTheUnlitShader) {
    LogCapture log;
    auto model = Import("unlit_quad.glb");
    ASSERT_TRUE(model);
    // The empty log tells an extension that is read from one merely skipped, which would have left
    // a warning as in the test above.
    EXPECT_TRUE(log.Lines().empty());
    engine::SceneObject* quad = model->FindChild("Quad");
    ASSERT_NE(quad, nullptr);
    ASSERT_TRUE(RendererOf(*quad).SharedMaterial());
    EXPECT_EQ(RendererOf(*quad).SharedMaterial()->ShaderName(), "Unlit");
    EXPECT_TRUE(RendererOf(*quad).SharedMaterial()->MainTexture());
}

// Calls ImportGlb directly because the Import helper treats a null model as a failure. The message
// starts with "it" and so reads on from a file name the caller puts in front.
TEST(GltfForeignModels, ARequiredExtensionItCannotReadRefusesTheFile) {
    std::vector<std::uint8_t> bytes = Fixture("required_extension.glb");
    ASSERT_FALSE(bytes.empty());
    std::string error;
    EXPECT_FALSE(engine::ImportGlb(bytes, "required_extension.glb", error));
    EXPECT_EQ(error,
              "it requires the glTF extension KHR_draco_mesh_compression, which the game cannot "
              "read");
}
