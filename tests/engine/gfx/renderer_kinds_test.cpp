// Render tests of the other drawn kinds: toon outline, blended skinned meshes, sprites,
// particles and 3D text labels; and GPU uploads following mesh revisions.

#include "engine/gfx/mesh_cache.h"
#include "engine/gfx/shader_program.h"
#include "engine/gfx/shader_sources.h"
#include "engine/gfx/texture_cache.h"
#include "engine/log/log.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "tests/engine/gfx/gl_test_context.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

constexpr int kSize = 128;

bool IsInk(Rgb c) {
    return c.r + c.g + c.b > 30;
}

int InkCount(const PixelImage& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += IsInk(PixelAt(image, x, y));
    return n;
}

class RendererKindsTest : public GlTest {
  protected:
    // A red toon sphere of radius 1 at the origin, its outline 0.15 wide, lit head-on.
    void AddOutlinedToonSphere() {
        AddLight(scene_, {0, 0, 1});
        auto toon = std::make_shared<Material>("Toon");
        toon->SetMainColor(Color::Red());
        toon->SetFloat("_OutlineWidth", 0.15f);
        AddMesh(scene_, MakeSphere(1.0f), toon, {0, 0, 0});
    }

    Scene scene_;
};

TEST_F(RendererKindsTest, ToonDrawsADarkOutlineAroundTheModel) {
    AddCamera(scene_, {0, 0, -5}, Color::White());
    AddOutlinedToonSphere();
    PixelImage image = RenderScene(scene_, kSize, kSize);
    Rgb face = PixelAt(image, kSize / 2, kSize / 2);
    EXPECT_GT(face.r, 150);
    int darkRing = 0;
    for (int x = kSize / 2; x < kSize; ++x) {
        Rgb c = PixelAt(image, x, kSize / 2);
        darkRing += c.r < 80 && c.g < 80 && c.b < 80;
    }
    EXPECT_GE(darkRing, 2);  // a dark band between the red face and the white clear
    EXPECT_GT(PixelAt(image, kSize - 2, kSize / 2).g, 240);
}

// A cheek or a nose sits closer to the skin than the outline is wide: the outline rims
// the silhouette and never paints over what is in front of the model.
TEST_F(RendererKindsTest, ToonOutlineLeavesWhatSitsJustInFrontOfTheModelVisible) {
    AddCamera(scene_, {0, 0, -5}, Color::White());
    auto cheek = std::make_shared<Material>("Unlit");
    cheek->SetMainColor(Color::Green());
    AddMesh(scene_, MakeSphere(0.2f), cheek, {0, 0, -0.9f});  // 0.1 out of the skin
    AddOutlinedToonSphere();
    PixelImage image = RenderScene(scene_, kSize, kSize);
    Rgb front = PixelAt(image, kSize / 2, kSize / 2);
    EXPECT_GT(front.g, 200) << front.r << " " << front.g << " " << front.b;
    EXPECT_LT(front.r, 60);
}

TEST_F(RendererKindsTest, SkinnedMeshDrawsBlendedVertices) {
    AddCamera(scene_, {0, 0, -5}, Color::Black());
    auto quad = MakeQuad(1.0f);
    std::vector<Vec3> shift(4, Vec3{1.5f, 0, 0});
    quad->AddBlendShape("slide", shift);
    auto& object = scene_.CreateObject("skinned");
    auto& skinned = object.AddComponent<SkinnedMeshRenderer>();
    skinned.SetSharedMesh(quad);
    auto unlit = std::make_shared<Material>("Unlit");
    skinned.SetSharedMaterial(unlit);
    auto rightOfCentre = [&] { return PixelAt(RenderScene(scene_, kSize, kSize), 100, kSize / 2); };
    EXPECT_FALSE(IsInk(rightOfCentre()));
    skinned.SetBlendShapeWeight(0, 100.0f);
    EXPECT_TRUE(IsInk(rightOfCentre()));
}

TEST_F(RendererKindsTest, SpriteParticlesAndTextLabelPutInkOnScreen) {
    AddCamera(scene_, {0, 0, -5}, Color::Black());
    auto& s = scene_.CreateObject("sprite");
    s.GetTransform().SetPosition({-1.2f, 1.2f, 0});
    auto& sr = s.AddComponent<SpriteRenderer>();
    sr.SetSprite(std::make_shared<Sprite>("dot", Texture::Solid("white", Color::White(), 8, 8),
                                          PixelRect{}, Vec2{0.5f, 0.5f}, 8.0f));
    auto& p = scene_.CreateObject("particles");
    p.GetTransform().SetPosition({1.2f, 1.2f, 0});
    auto& emitter = p.AddComponent<ParticleEmitter>();
    emitter.startSpeed = 0.0f;
    emitter.startSize = 0.5f;
    emitter.playWhenEnabled = false;
    p.AddComponent<ParticleRenderer>();
    emitter.Emit(1);
    auto& t = scene_.CreateObject("label");
    t.GetTransform().SetPosition({0, -1.2f, 0});
    auto& label = t.AddComponent<TextLabel>();
    label.text = "Hi";
    label.fontSize = 48.0f;
    PixelImage image = RenderScene(scene_, kSize, kSize);
    auto inkAt = [&](Vec3 world) {
        Camera* cam = scene_.FindFirst<Camera>();
        Vec3 sp = cam->ToScreen(world);
        return IsInk(PixelAt(image, static_cast<int>(sp.x), static_cast<int>(sp.y)));
    };
    EXPECT_TRUE(inkAt({-1.2f, 1.2f, 0}));
    EXPECT_TRUE(inkAt({1.2f, 1.2f, 0}));
    EXPECT_FALSE(inkAt({0, 0, 0}));
    int textInk = 0;
    for (int y = 0; y < kSize / 3; ++y)
        for (int x = 0; x < kSize; ++x) textInk += IsInk(PixelAt(image, x, y));
    EXPECT_GT(textInk, 20);
    EXPECT_GT(InkCount(image), textInk);
}

// A quad is one-sided unless its material says otherwise; a mirrored transform keeps
// the side it shows (its winding flips with it).
TEST_F(RendererKindsTest, FacesTurnedAwayAreSkippedUnlessTheMaterialIsDoubleSided) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 scale;
        int cull;  // -1: the material leaves "_Cull" unset
        bool isDrawn;
    };
    const Case cases[] = {
        {"front, default", {0, 0, 0}, {1, 1, 1}, -1, true},
        {"back, default", {0, 180, 0}, {1, 1, 1}, -1, false},
        {"back, double-sided", {0, 180, 0}, {1, 1, 1}, 0, true},
        {"front, front faces culled", {0, 0, 0}, {1, 1, 1}, 1, false},
        {"back, front faces culled", {0, 180, 0}, {1, 1, 1}, 1, true},
        {"front, mirrored in x", {0, 0, 0}, {-1, 1, 1}, -1, true},
        {"back, mirrored in x", {0, 180, 0}, {-1, 1, 1}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        AddCamera(scene, {0, 0, -5}, Color::Black());
        auto unlit = std::make_shared<Material>("Unlit");
        if (c.cull >= 0) unlit->SetInt(Material::kCullProperty, c.cull);
        MeshRenderer& quad = AddMesh(scene, MakeQuad(2.0f), unlit, {0, 0, 0});
        quad.GetTransform().SetEulerAngles(c.euler);
        quad.GetTransform().SetLocalScale(c.scale);
        PixelImage image = RenderScene(scene, kSize, kSize);
        EXPECT_EQ(IsInk(PixelAt(image, kSize / 2, kSize / 2)), c.isDrawn);
    }
}

TEST_F(RendererKindsTest, MeshUploadsOnlyWhenItsRevisionMoves) {
    MeshCache cache;
    auto mesh = MakeQuad();
    ASSERT_NE(cache.Get(mesh), nullptr);
    cache.Get(mesh);
    EXPECT_EQ(cache.UploadCount(), 1);
    mesh->MarkChanged();
    cache.Get(mesh);
    EXPECT_EQ(cache.UploadCount(), 2);
    EXPECT_EQ(cache.Get(std::make_shared<Mesh>("empty")), nullptr);
    mesh.reset();
    cache.Prune();
    EXPECT_EQ(cache.Size(), 0u);
}

// Whether a sprite may skip blending: every pixel opaque, as of the texture's last edit.
TEST_F(RendererKindsTest, TextureOpacityFollowsItsPixels) {
    TextureCache cache;
    auto texture = Texture::Solid("sky", Color{0.6f, 0.8f, 0.9f, 1.0f}, 4, 4);
    cache.Get(texture);
    EXPECT_TRUE(cache.IsOpaque(texture));
    texture->SetPixel(2, 3, Color{1, 1, 1, 0.5f});
    EXPECT_FALSE(cache.IsOpaque(texture)) << "an edit not yet uploaded is not trusted";
    cache.Get(texture);
    EXPECT_FALSE(cache.IsOpaque(texture));
    EXPECT_TRUE(cache.IsOpaque(nullptr)) << "no texture draws with the white one";
}

TEST_F(RendererKindsTest, ShadersCompileAsGlslEs300) {
    // The web build compiles the same sources as GLSL ES 3.00; desktop Mesa accepts
    // that dialect too, so a desktop-only construct shows up here.
    namespace src = shader_sources;
    const std::pair<const char*, const char*> programs[] = {
        {src::kLitVertex, src::kStandardFragment},    {src::kLitVertex, src::kToonFragment},
        {src::kOutlineVertex, src::kOutlineFragment}, {src::kUnlitVertex, src::kUnlitFragment},
        {src::kUiVertex, src::kUiFragment},           {src::kShadowVertex, src::kShadowFragment}};
    for (auto [vs, fs] : programs) {
        ShaderProgram program;
        EXPECT_TRUE(program.Build("es", vs, fs, GlslTarget::Es300));
    }
}

TEST_F(RendererKindsTest, BrokenShaderIsLoggedWithItsName) {
    LogCapture log;
    ShaderProgram program;
    EXPECT_FALSE(program.Build("Broken", "void main() { gl_Position = vec4(0.0); }",
                               "out vec4 c; void main() { c = undefinedThing; }"));
    EXPECT_FALSE(program.IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error, "Shader 'Broken': fragment stage failed"), 1);
}

TEST_F(RendererKindsTest, ProgramsStartedNowAndCheckedLaterReportAsBuildDoes) {
    // Start() only hands the sources to GL; Finish() is where a failure shows, with the
    // stage (or the link) and the program's name, just as Build reports it.
    constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0); }";
    constexpr const char* kFragment = "out vec4 c; void main() { c = vec4(1.0); }";
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* logged;  // null: it builds
    };
    const Case cases[] = {
        {"good", kVertex, kFragment, nullptr},
        {"vertex", "void main() { gl_Position = missing; }", kFragment,
         "Shader 'vertex': vertex stage failed"},
        {"fragment", kVertex, "out vec4 c; void main() { c = missing; }",
         "Shader 'fragment': fragment stage failed"},
        // Both stages compile, but they disagree on one uniform's type.
        {"link", "uniform float uSame; void main() { gl_Position = vec4(uSame); }",
         "uniform vec2 uSame; out vec4 c; void main() { c = vec4(uSame, 0.0, 1.0); }",
         "Shader 'link' failed to link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ShaderProgram started;
        started.Start(c.what, c.vertex, c.fragment);
        EXPECT_TRUE(started.IsPending());
        EXPECT_FALSE(started.IsValid()) << "nothing is usable before it is checked";
        const bool isBuilt = started.Finish();
        EXPECT_FALSE(started.IsPending());
        EXPECT_EQ(isBuilt, c.logged == nullptr);
        EXPECT_EQ(started.IsValid(), c.logged == nullptr);
        if (c.logged)
            EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
        else
            EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
        EXPECT_FALSE(started.Finish()) << "a result is given once";
    }
    ShaderProgram never;
    EXPECT_FALSE(never.Finish()) << "nothing started, nothing built";
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(RendererKindsTest, DrawingLeavesSharedMaterialsShared) {
    // A shared material stays shared after drawing, so editing it shows on the next frame.
    AddCamera(scene_, {0, 0, -5}, Color::Black());
    auto shared = std::make_shared<Material>("Unlit");
    shared->SetMainColor(Color::Red());
    MeshRenderer& quad = AddMesh(scene_, MakeQuad(2.0f), shared, {0, 0, 0});
    EXPECT_GT(PixelAt(RenderScene(scene_, kSize, kSize), kSize / 2, kSize / 2).r, 200);
    EXPECT_FALSE(quad.HasOwnMaterial());
    shared->SetMainColor(Color::Green());
    EXPECT_GT(PixelAt(RenderScene(scene_, kSize, kSize), kSize / 2, kSize / 2).g, 200);
    // A renderer with no material draws with its shader's default (white).
    auto& bare = scene_.CreateObject("bare");
    bare.GetTransform().SetPosition({0, 0, -1});
    bare.AddComponent<MeshRenderer>().SetSharedMesh(MakeQuad(0.5f));
    Rgb c = PixelAt(RenderScene(scene_, kSize, kSize), kSize / 2, kSize / 2);
    EXPECT_GT(c.r + c.g + c.b, 600);
    EXPECT_FALSE(bare.GetComponent<MeshRenderer>()->HasOwnMaterial());
}

}  // namespace
}  // namespace engine::testing
