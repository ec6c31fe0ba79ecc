// Models from other tools as they draw: a textured quad written by an independent glTF
// writer shows its picture the right way up in the lit shaders, with the colour
// effects applied over the texture; vertex colours show and take the effects too.
// FACESLING_TEST_SCREENSHOT_DIR, when set, keeps each frame as a PNG there.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/gfx/png_writer.h"
#include "engine/io/gltf_importer.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/gfx/gl_test_context.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

constexpr int kSize = 64;

std::unique_ptr<SceneObject> ImportFixture(const std::string& name) {
    std::ifstream in(std::string(FACESLING_TEST_DATA_DIR) + "/io/gltf/" + name, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    std::string error;
    auto model = ImportGlb(bytes, name, error);
    EXPECT_TRUE(model) << name << ": " << error;
    return model;
}

void KeepScreenshot(const PixelImage& image, const std::string& name) {
    if (const char* dir = std::getenv("FACESLING_TEST_SCREENSHOT_DIR"))
        WritePng(std::filesystem::path(dir) / (name + ".png"), image);
}

enum class Hue { Red, Green, Blue };

// The strongest channel, when it clearly leads the other two.
std::optional<Hue> Dominant(Rgb c) {
    if (c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b) return Hue::Red;
    if (c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b) return Hue::Green;
    if (c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g) return Hue::Blue;
    return std::nullopt;
}

class GltfModelRenderTest : public GlTest {};

TEST_F(GltfModelRenderTest, ATexturedQuadShowsItsPictureTheRightWayUp) {
    struct Case {
        const char* shader;
        float hue;  // the colour effect's _Hue: 1/3 turns red to green and blue to red
        Hue top, bottom;
    };
    const Case cases[] = {
        {"Standard", 0.0f, Hue::Red, Hue::Blue},
        {"Toon", 0.0f, Hue::Red, Hue::Blue},
        {"Standard", 1.0f / 3.0f, Hue::Green, Hue::Red},
        {"Toon", 1.0f / 3.0f, Hue::Green, Hue::Red},
    };
    std::unique_ptr<SceneObject> model = ImportFixture("textured_quad_png.glb");
    ASSERT_TRUE(model);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " hue " + std::to_string(c.hue));
        Scene scene;
        AddCamera(scene, {0, 0, -4}, Color::Black());
        SceneObject& quad = scene.Instantiate(*model);
        auto* renderer = quad.FindChild("Quad")->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        auto material = std::make_shared<Material>(*renderer->SharedMaterial());
        material->SetShader(c.shader);
        material->SetFloat("_Hue", c.hue);
        material->SetFloat("_OutlineWidth", 0.0f);
        renderer->SetSharedMaterial(material);
        PixelImage image = RenderScene(scene, kSize, kSize);
        KeepScreenshot(image, std::string("textured_quad_") + c.shader + (c.hue > 0 ? "_hue" : ""));
        // Rows of the read-back image run bottom to top.
        Rgb top = PixelAt(image, kSize / 2, kSize * 5 / 8);
        Rgb bottom = PixelAt(image, kSize / 2, kSize * 3 / 8);
        EXPECT_EQ(Dominant(top), c.top) << top.r << " " << top.g << " " << top.b;
        EXPECT_EQ(Dominant(bottom), c.bottom) << bottom.r << " " << bottom.g << " " << bottom.b;
    }
}

TEST_F(GltfModelRenderTest, VertexColoursShowAndTakeTheColourEffects) {
    struct Case {
        float hue;
        Hue left, right;
    };
    const Case cases[] = {{0.0f, Hue::Red, Hue::Blue}, {1.0f / 3.0f, Hue::Green, Hue::Red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        Scene scene;
        AddCamera(scene, {0, 0, -2}, Color::Black());
        auto mesh = MakeQuad(2.0f);  // corners: bottom-left, top-left, top-right, bottom-right
        mesh->SetColors({Color::Red(), Color::Red(), Color::Blue(), Color::Blue()});
        auto material = std::make_shared<Material>("Standard");
        material->SetFloat("_Hue", c.hue);
        AddMesh(scene, mesh, material, {0, 0, 0});
        PixelImage image = RenderScene(scene, kSize, kSize);
        KeepScreenshot(image, c.hue > 0 ? "vertex_colours_hue" : "vertex_colours");
        Rgb left = PixelAt(image, kSize / 8, kSize / 2);
        Rgb right = PixelAt(image, kSize * 7 / 8, kSize / 2);
        EXPECT_EQ(Dominant(left), c.left) << left.r << " " << left.g << " " << left.b;
        EXPECT_EQ(Dominant(right), c.right) << right.r << " " << right.g << " " << right.b;
    }
}

}  // namespace
}  // namespace engine::testing
