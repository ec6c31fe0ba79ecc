#pragma once
// SceneRenderer: draws a scene with OpenGL 3.3 core. Walks the active cameras in
// depth order; for each one draws the renderers whose layer is in its culling mask
// (opaque queue front to back, transparent queue back to front with blending and no
// depth writes), then the UI under canvases in hierarchy order. The main light's
// shadow map is drawn once per frame. The 3D scene may be drawn at a share of the
// framebuffer and stretched to it (the render scale); the UI always draws at full size.
// Needs a current GL context; windows and contexts are the platform's job.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/canvas_pictures.h"
#include "engine/gfx/font_library.h"
#include "engine/gfx/mesh_cache.h"
#include "engine/gfx/quad_batch.h"
#include "engine/gfx/render_scale_chooser.h"
#include "engine/gfx/shader_program.h"
#include "engine/gfx/shadow_map.h"
#include "engine/gfx/still_layer.h"
#include "engine/gfx/texture_cache.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace engine {

class Camera;
class Image;
class Light;
class Material;
class Renderer;
class Text;

struct SceneRendererDesc {
    std::filesystem::path assetsRoot = "assets";  // fonts are read from here
    bool shadows = true;
    int shadowMapSize = ShadowMap::kDefaultSize;  // at full size; it shrinks with the scale
    Color ambient{0.50f, 0.50f, 0.55f, 1.0f};     // display-space colour of the shadowed side
    // The 3D scene's share of the framebuffer per side, 0.5..1; 0 = chosen from the
    // measured draw times (each frame then waits for GL to finish, to time it).
    float renderScale = 1.0f;
    // Below full size, keep the unchanged part of the 3D scene between frames and draw
    // only what changed over it (the picture is the same either way).
    bool keepsStillLayer = true;
    // Canvas models that stay still are drawn once into a picture and copied from it.
    bool keepsCanvasPictures = true;
    // Under a GL drawn by the CPU, each draw is handed over as soon as it is made, so the
    // raster threads draw it while this thread sets up the next one instead of waiting
    // for the whole pass. A GPU driver is left to batch as it likes.
    bool handsOverEachDraw = true;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int itemsDrawn = 0;  // renderers drawn this frame
    int itemsKept = 0;   // renderers not drawn because the kept still layer holds them
    int canvasModelsFromPictures = 0;  // canvas models shown from their kept picture
};

class SceneRenderer {
  public:
    explicit SceneRenderer(SceneRendererDesc desc = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Checks that GL builds the built-in shaders (each is compiled on its first use);
    // false (logged) when it does not. Render() calls it.
    bool Initialize();
    bool IsReady() const { return isReady_; }
    // Hands every built-in shader not built yet to GL, the UI's first, without waiting
    // for the results (each is checked on its first use, as before). Where GL compiles
    // out of process, as WebGL does, that work then overlaps the caller's.
    void StartCompiles();

    // Draws one frame into the bound framebuffer of that size (pixels).
    void Render(Scene& scene, int framebufferWidth, int framebufferHeight);

    const RenderStats& Stats() const { return stats_; }
    // The scale the last frame's 3D scene was drawn at (1 when drawn at full size).
    float RenderScale() const { return drawnScale_; }
    void SetShadowsEnabled(bool on) { desc_.shadows = on; }
    const SceneRendererDesc& Desc() const { return desc_; }

    // Per-frame records, defined for the renderer's own files in scene_renderer_internal.h.
    struct DrawItem;
    struct FrameLists;
    struct CameraView;
    struct ScaledPass;
    struct PictureGroup;

  private:
    void Collect(SceneObject& object, bool underCanvas, FrameLists& lists);
    // `renderScale`: the share of the framebuffer the 3D scene draws at this frame.
    void DrawShadowMap(FrameLists& lists, const Light& light, float renderScale);
    // `isLast`: no camera draws after this one in the frame.
    void DrawCamera(Camera& camera, FrameLists& lists, int width, int height, ScaledPass& pass,
                    bool isLast);
    // The scale this frame's 3D scene draws at, and its target made ready (null at 1).
    class RenderTarget* PrepareScaledTarget(int width, int height, float& scale);
    void StretchScaled(ScaledPass& pass);
    void DrawItems(std::vector<DrawItem>& items, const CameraView& view, bool isTransparent);
    // Clears the camera's `box` (x, y, w, h) of the bound scaled target and draws its
    // items, the unchanged ones from the kept still layer where it holds them.
    void DrawThroughStillLayer(const Camera& camera, std::vector<DrawItem>& opaque,
                               std::vector<DrawItem>& transparent, const CameraView& view,
                               const int box[4], const RenderTarget& target);
    std::uint64_t StillSceneKey(const Camera& camera, const CameraView& view, const int box[4],
                                const RenderTarget& target) const;
    // Everything an item's own pixels come from, bit for bit.
    static std::uint64_t ExactItemKey(const DrawItem& item);
    // The light state a lit mesh's pixels depend on; `withShadowMap`, the shadow map's
    // place and contents too.
    std::uint64_t LightKey(bool withShadowMap) const;
    bool IsOutlined(const DrawItem& item);
    // `isDepthFresh`: the canvas's depth and stencil hold nothing drawn before it.
    void DrawUi(const FrameLists& lists, const CameraView& view, bool isDepthFresh);
    // The canvas models that may be shown from a kept picture, in groups of models whose
    // boxes touch; empty when none may.
    std::vector<PictureGroup> PlanPictures(const FrameLists& lists, const CameraView& view);
    std::uint64_t PictureKey(const FrameLists& lists, const PictureGroup& group,
                             const CameraView& view);
    bool DependsOnShadowMap(const DrawItem& item) const;
    // Draws the group's models as usual, into its picture or from it.
    void DrawPictureGroup(const FrameLists& lists, const PictureGroup& group,
                          const CameraView& view);
    void ShowPicture(const PictureGroup& group);
    // The canvas model at `index` of the canvas's entries, if this camera draws it.
    void DrawUiModel(const FrameLists& lists, size_t index, const CameraView& view);
    void DrawOne(DrawItem& item, const CameraView& view);
    // Starts a software GL on what has been drawn so far (see handsOverEachDraw).
    void HandOver();
    void DrawMesh(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, Material& material,
                  const CameraView& view);
    void DrawSprite(Renderer& renderer, Material& material, const CameraView& view);
    void DrawParticles(Renderer& renderer, Material& material, const CameraView& view);
    void DrawTextLabel(Renderer& renderer, Material& material, const CameraView& view);
    void DrawImage(const Image& image, const CameraView& view);
    void DrawText(const Text& text, const CameraView& view);
    struct ModelMatrices {
        Mat4 model;
        Mat4 normal;  // inverse transpose of the model: turns normals
    };
    // `hasVertexColors`: the mesh's own colours vary per vertex, so the colour effects
    // run per pixel.
    void SetLitUniforms(ShaderProgram& program, const Renderer& renderer,
                        const ModelMatrices& model, Material& material, const CameraView& view,
                        bool hasVertexColors);
    void SetUnlitUniforms(ShaderProgram& program, const Material& material, Color tint,
                          const CameraView& view);
    ShaderProgram& ProgramFor(const Material& material);
    // Builds one of the built-in programs on its first use; false when it fails.
    bool IsBuilt(ShaderProgram& program);
    // Calls visit(program, name, vertex, fragment) for each built-in program until it
    // returns true.
    template <class Visit>
    void ForEachBuiltin(Visit&& visit);
    // Checks every program StartCompiles() handed to GL.
    void FinishStartedCompiles();
    // What a renderer draws with: its material, or a default one of its shader.
    Material* MaterialOf(Renderer& renderer);
    void ApplyBlend(bool isTransparent, const Material& material);

    SceneRendererDesc desc_;
    bool isReady_ = false;
    bool triedInit_ = false;
    bool isHandingOver_ = false;  // handsOverEachDraw, and the GL is a software one
    bool hasStartedCompiles_ = false;
    ShaderProgram standard_, toon_, outline_, unlit_, ui_, uiPlain_, uiGlyph_, shadow_, copy_,
        picture_;
    MeshCache meshes_;
    TextureCache textures_;
    FontLibrary fonts_;
    ShadowMap shadowMap_;
    QuadBatch quads_;
    RenderStats stats_;
    // Per frame: the light's state the lit shaders read.
    bool hasShadows_ = false;
    Mat4 lightViewProj_;
    Vec3 lightDirection_{0, -1, 0};
    Color lightColor_ = Color::Black();
    float shadowStrength_ = 1.0f;
    int framesSincePrune_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;  // this frame's framebuffer, pixels
    std::map<std::string, std::unique_ptr<Material>> defaultMaterials_;
    std::set<std::string> failedPrograms_;
    // What the shadow map was last drawn from: the light and each caster's mesh and place.
    struct ShadowKey {
        std::vector<float> places;  // the light's view-projection, then each caster's model
        std::vector<std::pair<const Mesh*, std::uint64_t>> meshes;  // and its revision
    };
    ShadowKey shadowKey_;
    int nextStencilMark_ = 1;  // 1..255, the next outlined model's stencil value
    RenderScaleChooser scaleChooser_;
    std::unique_ptr<class RenderTarget> scaled_;  // the 3D scene below full size
    StillLayer still_;
    std::uint64_t shadowRevision_ = 0;     // counts the shadow map's redraws
    std::uint64_t lastStillSceneKey_ = 0;  // the camera and target the last frame drew with
    float drawnScale_ = 1.0f;
    CanvasPictures pictures_;  // still canvas models, kept between frames
};

}  // namespace engine
