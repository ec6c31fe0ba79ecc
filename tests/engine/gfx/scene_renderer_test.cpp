// Render tests: draw small scenes offscreen and read the pixels back.

#include <cmath>
#include <string>

#include "engine/gfx/scene_renderer.h"
#include "engine/render/material.h"
#include "tests/engine/gfx/gl_test_context.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

constexpr int kSize = 128;

// No specular highlight, so a pixel's colour is the surface's own hue.
std::shared_ptr<Material> Colored(const char* shader, Color c) {
    auto m = std::make_shared<Material>(shader);
    m->SetMainColor(c);
    m->SetFloat("_Specular", 0.0f);
    return m;
}

class SceneRendererTest : public GlTest {};

TEST_F(SceneRendererTest, OpaqueRedCubeOnBlueClear) {
    Scene scene;
    AddCamera(scene, {0, 0, -5}, Color::Blue());
    // The light travels towards +z, the way the camera looks, so it falls on the sides of the cube
    // that the camera sees.
    AddLight(scene, {0.3f, -0.5f, 1.0f});
    AddMesh(scene, MakeCube(), Colored("Standard", Color::Red()), {0, 0, 0})
        .Owner()
        .GetTransform()
        .SetEulerAngles({20, 30, 0});
    PixelImage image = RenderScene(scene, kSize, kSize);
    ASSERT_TRUE(image.IsValid());
    Rgb centre = PixelAt(image, kSize / 2, kSize / 2);
    // Shading scales the red by an amount that depends on the turned faces, so the centre gets
    // loose limits. The corners below show the unlit clear colour and are compared exactly.
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // The cube leaves all four corners of the image uncovered. The first entry names the pair
    // type, so the braces after it can be read as pairs too.
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}}) {
        Rgb c = PixelAt(image, x, y);
        EXPECT_EQ(c.r, 0) << x << "," << y;
        EXPECT_EQ(c.b, 255) << x << "," << y;
    }
}

TEST_F(SceneRendererTest, ShadersStartedAheadDrawTheSameFrame) {
    // A renderer that hands every shader to GL before its first frame (as the browser
    // does) draws what one compiling each on first use draws.
    Scene scene;
    AddCamera(scene, {0, 0, -5}, Color::Blue());
    AddLight(scene, {0.3f, -0.5f, 1.0f});
    AddMesh(scene, MakeCube(), Colored("Toon", Color::Red()), {0, 0, 0})
        .Owner()
        .GetTransform()
        .SetEulerAngles({20, 30, 0});
    AddMesh(scene, MakeQuad(1.0f), Colored("Unlit", Color::Green()), {1.5f, 1.5f, -1});
    PixelImage onFirstUse = RenderScene(scene, kSize, kSize);
    ASSERT_TRUE(onFirstUse.IsValid());

    RenderTarget target;
    ASSERT_TRUE(target.Create(kSize, kSize));
    SceneRendererDesc desc;
    desc.assetsRoot = FACESLING_ASSETS_DIR;
    SceneRenderer renderer(desc);
    renderer.StartCompiles();
    renderer.StartCompiles();  // again: harmless
    renderer.Render(scene, kSize, kSize);
    EXPECT_TRUE(renderer.IsReady());
    PixelImage ahead = target.Read();
    ASSERT_TRUE(ahead.IsValid());
    EXPECT_EQ(ahead.rgba, onFirstUse.rgba);
}

TEST_F(SceneRendererTest, HalfTransparentWhiteOverBlackIsHalfGrey) {
    Scene scene;
    AddCamera(scene, {0, 0, -5}, Color::Black());
    auto material = Colored("Unlit", {1, 1, 1, 0.5f});
    // The queue is set explicitly here, next to the alpha, so that the quad is drawn in the
    // transparent pass.
    material->SetRenderQueue(Material::kTransparentDefaultQueue);
    AddMesh(scene, MakeQuad(2.0f), material, {0, 0, 0});
    PixelImage image = RenderScene(scene, kSize, kSize);
    Rgb centre = PixelAt(image, kSize / 2, kSize / 2);
    // Blending gives 255 * 0.5 + 0 * 0.5 = 127.5 in each channel; the margin of 3 leaves room for
    // rounding.
    for (int channel : {centre.r, centre.g, centre.b}) EXPECT_NEAR(channel, 128, 3);
}

TEST_F(SceneRendererTest, TransparentDoesNotHideWhatIsBehind) {
    // A transparent quad in front drawn with no depth write: the red quad behind it,
    // drawn later in scene order, still shows through.
    Scene scene;
    AddCamera(scene, {0, 0, -5}, Color::Black());
    auto glass = Colored("Unlit", {1, 1, 1, 0.25f});
    glass->SetRenderQueue(Material::kTransparentDefaultQueue);
    // The nearer quad is added first on purpose: drawing in scene order would put the glass down
    // before the red quad, which is the wrong way round for blending.
    AddMesh(scene, MakeQuad(2.0f), glass, {0, 0, -1});
    auto red = Colored("Unlit", {1, 0, 0, 0.5f});
    red->SetRenderQueue(Material::kTransparentDefaultQueue);
    AddMesh(scene, MakeQuad(2.0f), red, {0, 0, 1});
    Rgb centre = PixelAt(RenderScene(scene, kSize, kSize), kSize / 2, kSize / 2);
    // Red over black gives r = 127.5; the glass then gives r = 63.75 + 0.75 * 127.5, about 159,
    // and g = 63.75, a gap of about 96. Were the red quad hidden, r and g would be equal.
    EXPECT_GT(centre.r, centre.g + 60);  // red below, glass above it
    // This is the check that catches the wrong order: red blended over the glass would halve its
    // green to about 32, while red would still lead by far more than 60.
    EXPECT_GT(centre.g, 40);
}

struct HsvCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
    // only characters that a test name allows.
    const char* name;
    Vec3 hsv;
    // Picks which set of limits applies: red kept as it was, or red turned into its opposite hue.
    bool isRedDominant;
};

class HsvShiftTest : public GlTest, public ::testing::WithParamInterface<HsvCase> {};

TEST_P(HsvShiftTest, ShiftsTheLitColour) {
    const HsvCase& c = GetParam();
    Scene scene;
    AddCamera(scene, {0, 0, -5}, Color::Black());
    // The light runs straight along the view, so it meets the visible cube face head on. That
    // keeps the face bright enough for the limit of 150.
    AddLight(scene, {0, 0, 1});
    auto material = Colored("Standard", Color::Red());
    material->SetFloat("_Hue", c.hsv.x);
    material->SetFloat("_Sat", c.hsv.y);
    material->SetFloat("_Val", c.hsv.z);
    AddMesh(scene, MakeCube(2.0f), material, {0, 0, 0});
    Rgb centre = PixelAt(RenderScene(scene, kSize, kSize), kSize / 2, kSize / 2);
    if (c.isRedDominant) {
        EXPECT_GT(centre.r, 150);
        EXPECT_LT(centre.g, 60);
        EXPECT_LT(centre.b, 60);
    } else {
        EXPECT_LT(centre.r, 60);
        EXPECT_GT(centre.g, 150);
        EXPECT_GT(centre.b, 150);
        // Half a turn of hue takes red to cyan, whose green and blue are equal, so the two must
        // agree closely as well as both being high.
        EXPECT_NEAR(centre.g, centre.b, 4);
    }
}

// Hue 0 with saturation and value 1 must leave the red alone; a hue of 0.5 is half a turn around
// the colour wheel.
INSTANTIATE_TEST_SUITE_P(Shifts, HsvShiftTest,
                         ::testing::Values(HsvCase{"Neutral", {0, 1, 1}, true},
                                           HsvCase{"HalfTurn", {0.5f, 1, 1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRendererTest, ReceiverInCastersShadowIsDarker) {
    Scene scene;
    Camera& camera = AddCamera(scene, {0, 10, 0}, Color::Black());
    camera.GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down
    camera.projection = CameraProjection::Orthographic;
    camera.orthographicSize = 5.0f;
    AddLight(scene, Vec3{0.5f, -1.0f, 0.0f});
    MeshRenderer& ground =
        AddMesh(scene, MakeCube(1.0f), Colored("Standard", Color::White()), {0, -0.05f, 0});
    ground.Owner().GetTransform().SetLocalScale({10, 0.1f, 10});
    MeshRenderer& caster =
        AddMesh(scene, MakeCube(1.0f), Colored("Standard", Color::White()), {0, 1.5f, 0});
    caster.Owner().SetName("caster");
    scene.Touches().SetScreen({kSize, kSize});

    // The cube spans y 1..2; light falling along (0.5, -1) shades x in 0..1.5 on the ground.
    Vec3 shaded = camera.ToScreen({1.1f, 0, 0});
    Vec3 lit = camera.ToScreen({-3.0f, 0, 0});
    PixelImage image = RenderScene(scene, kSize, kSize);
    Rgb inShadow = PixelAt(image, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    Rgb inLight = PixelAt(image, static_cast<int>(lit.x), static_cast<int>(lit.y));
    EXPECT_LT(inShadow.r + 40, inLight.r);

    // A ground that does not receive shadows shows none.
    ground.SetReceiveShadows(false);
    image = RenderScene(scene, kSize, kSize);
    EXPECT_NEAR(PixelAt(image, static_cast<int>(shaded.x), static_cast<int>(shaded.y)).r,
                PixelAt(image, static_cast<int>(lit.x), static_cast<int>(lit.y)).r, 3);

    // Nor does it when the caster casts none.
    ground.SetReceiveShadows(true);
    caster.SetCastShadows(false);
    image = RenderScene(scene, kSize, kSize);
    EXPECT_NEAR(PixelAt(image, static_cast<int>(shaded.x), static_cast<int>(shaded.y)).r,
                PixelAt(image, static_cast<int>(lit.x), static_cast<int>(lit.y)).r, 3);
}

TEST_F(SceneRendererTest, ShadowsFollowWhatMovesBetweenFrames) {
    // Three cubes over a ground; the outer two fix the shadow map's fit, so moving or
    // turning only the middle one leaves the light's view as it was.
    Scene scene;
    Camera& camera = AddCamera(scene, {0, 10, 0}, Color::Black());
    camera.GetTransform().SetEulerAngles({90, 0, 0});
    camera.projection = CameraProjection::Orthographic;
    camera.orthographicSize = 5.0f;
    Light& light = AddLight(scene, Vec3{0.5f, -1.0f, 0.0f});
    MeshRenderer& ground =
        AddMesh(scene, MakeCube(1.0f), Colored("Standard", Color::White()), {0, -0.05f, 0});
    ground.Owner().GetTransform().SetLocalScale({10, 0.1f, 10});
    for (float x : {-4.0f, 4.0f})
        AddMesh(scene, MakeCube(1.0f), Colored("Standard", Color::White()), {x, 1.5f, 0});
    MeshRenderer& middle =
        AddMesh(scene, MakeCube(1.0f), Colored("Standard", Color::White()), {0, 1.5f, 0});
    scene.Touches().SetScreen({kSize, kSize});

    RenderTarget target;
    ASSERT_TRUE(target.Create(kSize, kSize));
    SceneRendererDesc desc;
    desc.assetsRoot = FACESLING_ASSETS_DIR;
    SceneRenderer renderer(desc);
    auto redAt = [&](float x) {
        renderer.Render(scene, kSize, kSize);
        PixelImage image = target.Read();
        Vec3 p = camera.ToScreen({x, 0, 0});
        return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)).r;
    };
    // Light along (0.5, -1): a cube spanning x -0.5..0.5 shades the ground at x 0..1.5.
    int lit = redAt(-1.0f);
    int shaded = redAt(1.1f);
    ASSERT_LT(shaded + 40, lit);

    middle.Owner().GetTransform().SetPosition({-2, 1.5f, 0});  // shade now at -2..-0.5
    EXPECT_GT(redAt(1.1f), shaded + 40) << "the old shadow stayed";
    EXPECT_LT(redAt(-1.0f) + 40, lit) << "no shadow where the cube went";

    // Light from the other side: the middle cube shades x -3.5..-2 instead.
    light.GetTransform().LookAt(light.GetTransform().Position() + Vec3{-0.5f, -1.0f, 0.0f});
    EXPECT_GT(redAt(-1.0f), shaded + 40) << "the shadow did not turn with the light";
}

// A lit sphere with nothing between it and the light: turning shadows on must not lay
// rings over it (the surface finding its own texels in the map in front of itself). The
// map shrinks with the render scale, so every scale is checked.
class ShadowAtScaleTest : public GlTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShadowAtScaleTest, AnUnshadedSurfaceShadesTheSameWithShadowsOn) {
    constexpr int kSide = 256;
    Scene scene;
    AddCamera(scene, {0, 0, -5}, Color::Black());
    AddLight(scene, Vec3{1.0f, -0.6f, 0.8f});
    MeshRenderer& sphere =
        AddMesh(scene, MakeSphere(1.6f, 48, 64), Colored("Standard", Color::White()), {0, 0, 0});
    SceneRendererDesc desc;
    desc.renderScale = GetParam();
    PixelImage on = RenderScene(scene, kSide, kSide, desc);
    sphere.SetReceiveShadows(false);
    PixelImage off = RenderScene(scene, kSide, kSide, desc);
    ASSERT_EQ(on.rgba.size(), off.rgba.size());
    // Pixels on the silhouette may flip their normal to face the eye; a ring is many.
    int darker = 0;
    for (size_t i = 0; i < on.rgba.size(); i += 4) darker += off.rgba[i] - on.rgba[i] > 8 ? 1 : 0;
    EXPECT_LT(darker, kSide * kSide / 1000)
        << darker << " pixels darkened: rings on the lit side at render scale " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scales, ShadowAtScaleTest, ::testing::Values(1.0f, 0.75f, 0.5f),
                         [](const auto& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param * 100));
                         });

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderAndHonourCullingMasks) {
    Scene scene;
    Camera& back = AddCamera(scene, {0, 0, -5}, Color::Black());
    back.depth = 0;
    back.cullingMask = LayerMaskOf(0);
    Camera& front = AddCamera(scene, {0, 0, -5}, Color::Black());
    front.depth = 1;
    // Clearing depth alone keeps the first camera's colours and lets the green quad pass the depth
    // test although the red one is nearer.
    front.clear = CameraClear::DepthOnly;
    front.cullingMask = LayerMaskOf(3);
    AddMesh(scene, MakeQuad(4.0f), Colored("Unlit", Color::Red()), {0, 0, 0});
    MeshRenderer& green =
        AddMesh(scene, MakeQuad(1.0f), Colored("Unlit", Color::Green()), {0, 0, 2});
    green.Owner().SetLayer(3);
    PixelImage image = RenderScene(scene, kSize, kSize);
    // Green is behind red in the world but drawn by the later camera after a depth clear.
    Rgb centre = PixelAt(image, kSize / 2, kSize / 2);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 20);
    // 40 pixels from the centre is outside the small green quad but still on the large red one,
    // which shows that the second camera did not wipe the first one's picture.
    Rgb edge = PixelAt(image, kSize / 2, kSize / 2 + 40);
    EXPECT_GT(edge.r, 200);
}

TEST_F(SceneRendererTest, MainTextureOffsetShiftsTheTexture) {
    auto texture = std::make_shared<Texture>("halves", 2, 1);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Blue());
    // Builds a fresh scene for each offset and reads a pixel 20 to the left of the centre, where
    // the quad's u is below 0.5. With no offset that is the red texel; adding 0.5 moves it into
    // the blue half.
    auto sample = [&](Vec2 offset) {
        Scene scene;
        AddCamera(scene, {0, 0, -5}, Color::Black());
        auto material = Colored("Unlit", Color::White());
        material->SetMainTexture(texture);
        material->SetMainTextureOffset(offset);
        AddMesh(scene, MakeQuad(4.0f), material, {0, 0, 0});
        return PixelAt(RenderScene(scene, kSize, kSize), kSize / 2 - 20, kSize / 2);
    };
    Rgb plain = sample({0, 0});
    Rgb shifted = sample({0.5f, 0});
    // Only the stronger channel is compared, so some mixing of the two texels by texture filtering
    // does no harm.
    EXPECT_GT(plain.r, plain.b);
    EXPECT_GT(shifted.b, shifted.r);
}

}  // namespace
}  // namespace engine::testing
