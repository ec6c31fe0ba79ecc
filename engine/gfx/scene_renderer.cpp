#include "engine/gfx/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/gfx/gl.h"
#include "engine/gfx/gl_driver.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer_internal.h"
#include "engine/gfx/shader_sources.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Gives the world-space box through outMin and outMax and returns its centre, which Collect keeps
// for depth sorting.
Vec3 WorldBounds(const Mat4& model, Vec3 lo, Vec3 hi, Vec3& outMin, Vec3& outMax) {
    model.TransformBox(lo, hi, outMin, outMax);
    return (outMin + outMax) * 0.5f;
}

// The mesh a renderer draws, or null for renderers that draw quads.
std::shared_ptr<Mesh> MeshOf(Renderer& renderer) {
    if (auto* mr = dynamic_cast<MeshRenderer*>(&renderer)) return mr->SharedMesh();
    if (auto* smr = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) return smr->RenderMesh();
    return nullptr;
}

}  // namespace

SceneRenderer::SceneRenderer(SceneRendererDesc desc)
    : desc_(std::move(desc)), fonts_(desc_.assetsRoot) {
    // Only a positive scale is clamped, so 0.3 becomes 0.5. Zero or less passes through, as it
    // selects the measured scale.
    if (desc_.renderScale > 0.0f)
        desc_.renderScale = std::clamp(desc_.renderScale, RenderScaleChooser::kSteps.back(), 1.0f);
}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize() {
    if (triedInit_) return isReady_;
    triedInit_ = true;
    // Only the plain UI program is built now, as the check that GL compiles our shaders at
    // all; the others wait for the first thing drawn with them (a software GL takes
    // milliseconds a program, and a menu needs none of the 3D ones).
    isReady_ = IsBuilt(uiPlain_);
    if (!isReady_) Log::Error("Renderer: built-in shaders failed; nothing will be drawn");
    isHandingOver_ = desc_.handsOverEachDraw && GlDriver::Current().isSoftware;
    return isReady_;
}

void SceneRenderer::HandOver() {
    if (isHandingOver_) glFlush();
}

namespace {

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

}  // namespace

// The built-in programs in the order a first screen needs them: the UI's, then the 3D
// scene's.
template <class Visit>
void SceneRenderer::ForEachBuiltin(Visit&& visit) {
    namespace src = shader_sources;
    const std::pair<ShaderProgram*, ProgramSource> builtins[] = {
        {&uiPlain_, {"UIPlain", src::kUiVertex, src::kUiPlainFragment}},
        {&ui_, {"UI", src::kUiVertex, src::kUiFragment}},
        {&uiGlyph_, {"UIText", src::kUiVertex, src::kUiGlyphFragment}},
        {&copy_, {"Copy", src::kUiVertex, src::kCopyFragment}},
        {&picture_, {"UIPicture", src::kUiVertex, src::kPictureFragment}},
        {&unlit_, {"Unlit", src::kUnlitVertex, src::kUnlitFragment}},
        {&standard_, {"Standard", src::kLitVertex, src::kStandardFragment}},
        {&toon_, {"Toon", src::kLitVertex, src::kToonFragment}},
        {&outline_, {"ToonOutline", src::kOutlineVertex, src::kOutlineFragment}},
        {&shadow_, {"ShadowDepth", src::kShadowVertex, src::kShadowFragment}}};
    for (const auto& [program, source] : builtins)
        if (visit(*program, source.name, source.vertex, source.fragment)) return;
}

void SceneRenderer::StartCompiles() {
    ForEachBuiltin(
        [&](ShaderProgram& program, const char* name, const char* vertex, const char* fragment) {
            if (!program.IsValid() && !program.IsPending() && !failedPrograms_.count(name))
                program.Start(name, vertex, fragment);
            return false;
        });
    // Sent now, so GL starts on them while the caller goes on.
    glFlush();
    hasStartedCompiles_ = true;
}

void SceneRenderer::FinishStartedCompiles() {
    hasStartedCompiles_ = false;
    ForEachBuiltin([&](ShaderProgram& program, const char*, const char*, const char*) {
        if (program.IsPending()) IsBuilt(program);
        return false;
    });
}

bool SceneRenderer::IsBuilt(ShaderProgram& program) {
    if (program.IsValid()) return true;
    bool isBuilt = false;
    ForEachBuiltin(
        [&](ShaderProgram& p, const char* name, const char* vertex, const char* fragment) {
            if (&p != &program) return false;
            // A program that failed once is not compiled (and logged) again every frame.
            if (failedPrograms_.count(name)) return true;
            if (!program.IsPending()) program.Start(name, vertex, fragment);
            isBuilt = program.Finish();
            if (!isBuilt) failedPrograms_.insert(name);
            return true;
        });
    return isBuilt;
}

// --- frame -------------------------------------------------------------------

void SceneRenderer::Render(Scene& scene, int width, int height) {
    stats_ = {};
    if (!Initialize() || width <= 0 || height <= 0) return;
    // Checked before anything is drawn: a check after a draw waits for GL to finish that
    // draw as well (under WebGL, for the GPU process to get through the whole queue).
    if (hasStartedCompiles_) FinishStartedCompiles();
    const auto started = std::chrono::steady_clock::now();
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    ScaledPass pass;
    pass.finalFramebuffer = static_cast<unsigned>(target);
    pass.width = width;
    pass.height = height;
    pass.target = PrepareScaledTarget(width, height, pass.scale);
    frameWidth_ = width;
    frameHeight_ = height;

    FrameLists lists;
    for (size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i), false, lists);

    hasShadows_ = false;
    lightColor_ = Color::Black();
    Light* light = Light::Main(scene);
    if (light) {
        lightDirection_ = light->Direction();
        float k = light->intensity;
        lightColor_ = {light->color.r * k, light->color.g * k, light->color.b * k, 1.0f};
        shadowStrength_ = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        if (desc_.shadows && light->castsShadows && lists.hasCasters)
            DrawShadowMap(lists, *light, pass.target ? pass.scale : 1.0f);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glEnable(GL_SCISSOR_TEST);
    std::vector<Camera*> cameras = Camera::AllByDepth(scene);
    if (cameras.empty()) {
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], lists, width, height, pass, i + 1 == cameras.size());
    if (pass.isPending) StretchScaled(pass);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawnScale_ = pass.target ? pass.scale : 1.0f;
    if (desc_.renderScale <= 0.0f) {
        // Timed to the end of GL's work: the call returns long before a software GL is done.
        glFinish();
        std::chrono::duration<float, std::milli> ms = std::chrono::steady_clock::now() - started;
        float before = scaleChooser_.Scale();
        if (scaleChooser_.AddFrame(ms.count()) != before)
            Log::Info(
                fmt::format("Renderer: the 3D scene now draws at {:.3g} of the framebuffer "
                            "(frames took {:.1f} ms)",
                            scaleChooser_.Scale(), scaleChooser_.LastMedianMs()));
    }

    if (++framesSincePrune_ >= 120) {
        framesSincePrune_ = 0;
        meshes_.Prune();
        textures_.Prune();
        pictures_.Prune();
    }
}

void SceneRenderer::Collect(SceneObject& object, bool underCanvas, FrameLists& lists) {
    if (!object.ActiveSelf()) return;
    underCanvas = underCanvas || object.GetComponent<Canvas>() != nullptr;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsEnabled()) continue;
        if (underCanvas) {
            if (auto* image = dynamic_cast<Image*>(&c)) {
                lists.ui.push_back({image, nullptr, {}, object.Layer()});
                continue;
            }
            if (auto* text = dynamic_cast<Text*>(&c)) {
                lists.ui.push_back({nullptr, text, {}, object.Layer()});
                continue;
            }
        }
        auto* renderer = dynamic_cast<Renderer*>(&c);
        if (!renderer) continue;
        DrawItem item;
        item.renderer = renderer;
        item.material = MaterialOf(*renderer);
        item.mesh = MeshOf(*renderer);
        item.order = static_cast<int>(lists.world.size() + lists.ui.size());
        Mat4 model = object.GetTransform().LocalToWorld();
        item.center = object.GetTransform().Position();
        if (item.mesh) {
            Vec3 lo, hi;
            item.center =
                WorldBounds(model, item.mesh->BoundsMin(), item.mesh->BoundsMax(), lo, hi);
            item.boundsMin = lo;
            item.boundsMax = hi;
            bool isOpaque = item.material && !item.material->IsTransparent();
            if (!underCanvas && renderer->CastsShadows() && isOpaque) {
                lists.casterMin = Vec3::Min(lists.casterMin, lo);
                lists.casterMax = Vec3::Max(lists.casterMax, hi);
                lists.hasCasters = true;
            }
            if (!underCanvas && (renderer->CastsShadows() || renderer->ReceivesShadows())) {
                lists.boundsMin = Vec3::Min(lists.boundsMin, lo);
                lists.boundsMax = Vec3::Max(lists.boundsMax, hi);
            }
        }
        if (underCanvas)
            lists.ui.push_back({nullptr, nullptr, std::move(item), object.Layer()});
        else
            lists.world.push_back(std::move(item));
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), underCanvas, lists);
}

void SceneRenderer::DrawShadowMap(FrameLists& lists, const Light& light, float renderScale) {
    // As many texels per drawn pixel at any render scale: a finer map would be sampled
    // only to be filtered away, at the cost of drawing it.
    const int size = std::max(64, static_cast<int>(std::lround(desc_.shadowMapSize * renderScale)));
    bool isFresh = shadowMap_.Size() != size;
    if (!shadowMap_.Ensure(size)) return;
    lightViewProj_ = ShadowMap::FitLight(lightDirection_, lists.casterMin, lists.casterMax,
                                         lists.boundsMin, lists.boundsMax);
    if (!IsBuilt(shadow_)) return;
    // The map only changes when the light or a caster does: drawing it again for a
    // still face would clear and fill a million depth texels for nothing.
    ShadowKey key;
    key.places.assign(lightViewProj_.m, lightViewProj_.m + 16);
    for (const DrawItem& item : lists.world) {
        if (!item.mesh || !item.renderer->CastsShadows()) continue;
        if (item.material && item.material->IsTransparent()) continue;
        Mat4 model = item.renderer->GetTransform().LocalToWorld();
        key.places.insert(key.places.end(), model.m, model.m + 16);
        key.meshes.emplace_back(item.mesh.get(), item.mesh->Revision());
    }
    hasShadows_ = true;
    if (!isFresh && key.places == shadowKey_.places && key.meshes == shadowKey_.meshes) return;
    shadowKey_ = std::move(key);
    ++shadowRevision_;
    shadowMap_.BeginCasters();
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    shadow_.Use();
    shadow_.Set("uLightViewProj", lightViewProj_);
    for (DrawItem& item : lists.world) {
        if (!item.mesh || !item.renderer->CastsShadows()) continue;
        if (item.material && item.material->IsTransparent()) continue;
        const GpuMesh* gpu = meshes_.Get(item.mesh);
        if (!gpu) continue;
        shadow_.Set("uModel", item.renderer->GetTransform().LocalToWorld());
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Drawn while the scene's first draws are set up, up to the first that reads the map.
    HandOver();
    hasShadows_ = true;
}

// Opens the depth and stencil masks first, since glClear obeys them and an earlier camera's items
// may have closed them. The scissor box must already be set, as it keeps the clear inside the
// camera's rectangle. Other clear modes leave the pixels alone.
void ClearFor(CameraClear clear, const Color& background) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (clear == CameraClear::Color) {
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

namespace {

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// Scales and rounds each value to whole pixels on its own: a width of 1281 at 0.625 is 800.625 and
// becomes 801.
PixelBox Rounded(const PixelRect& rect, float scale) {
    return {static_cast<int>(std::lround(rect.x * scale)),
            static_cast<int>(std::lround(rect.y * scale)),
            static_cast<int>(std::lround(rect.width * scale)),
            static_cast<int>(std::lround(rect.height * scale))};
}

// The pixels of `view` the canvas's 3D models (the only canvas contents that test depth)
// may cover, with a margin for their outlines and rounding: a canvas camera's depth
// clear needs no more. Empty when it has no such model; the whole view when a canvas
// renderer has no box (a sprite, particles) or a box reaches behind the camera.
template <class UiEntries>
PixelBox UiDepthBox(const UiEntries& ui, const Mat4& viewProjection, int cullingMask,
                    PixelBox view) {
    bool isEmpty = true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& entry : ui) {
        if (!entry.item.material || (cullingMask & LayerMaskOf(entry.layer)) == 0) continue;
        if (!entry.item.mesh) return view;
        const Vec3 lo = entry.item.boundsMin, hi = entry.item.boundsMax;
        for (int i = 0; i < 8; ++i) {
            Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            Vec4 clip = viewProjection * Vec4{p.x, p.y, p.z, 1.0f};
            if (clip.w <= 1e-6f) return view;
            float x = view.x + (clip.x / clip.w * 0.5f + 0.5f) * view.w;
            float y = view.y + (clip.y / clip.w * 0.5f + 0.5f) * view.h;
            x0 = isEmpty ? x : std::min(x0, x);
            x1 = isEmpty ? x : std::max(x1, x);
            y0 = isEmpty ? y : std::min(y0, y);
            y1 = isEmpty ? y : std::max(y1, y);
            isEmpty = false;
        }
    }
    if (isEmpty) return {view.x, view.y, 0, 0};
    constexpr float kMargin = 4.0f;
    int left = std::max(view.x, static_cast<int>(std::floor(x0 - kMargin)));
    int bottom = std::max(view.y, static_cast<int>(std::floor(y0 - kMargin)));
    int right = std::min(view.x + view.w, static_cast<int>(std::ceil(x1 + kMargin)));
    int top = std::min(view.y + view.h, static_cast<int>(std::ceil(y1 + kMargin)));
    return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

}  // namespace

RenderTarget* SceneRenderer::PrepareScaledTarget(int width, int height, float& scale) {
    scale = desc_.renderScale > 0.0f ? desc_.renderScale : scaleChooser_.Scale();
    int w = static_cast<int>(std::lround(width * scale));
    int h = static_cast<int>(std::lround(height * scale));
    if (scale >= 1.0f || w <= 0 || h <= 0) return nullptr;
    // A multisampled framebuffer cannot be blitted into: such a frame draws at full size.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0) return nullptr;
    if (!scaled_ || scaled_->Width() != w || scaled_->Height() != h) {
        scaled_ = std::make_unique<RenderTarget>();
        if (!scaled_->Create(w, h, 0, true)) {
            scaled_.reset();
            desc_.renderScale = 1.0f;  // logged by Create; not tried again every frame
            return nullptr;
        }
    }
    return scaled_.get();
}

void SceneRenderer::StretchScaled(ScaledPass& pass) {
    pass.isPending = false;
    pass.isStretched = true;
    glDisable(GL_SCISSOR_TEST);
    const int* c = pass.covered;
    auto scaled = [&](int v) { return static_cast<int>(std::lround(v * pass.scale)); };
    const int from[4] = {scaled(c[0]), scaled(c[1]), scaled(c[2]), scaled(c[3])};
    glBindFramebuffer(GL_FRAMEBUFFER, pass.finalFramebuffer);
    if (!IsBuilt(copy_)) {
        pass.target->StretchTo(pass.finalFramebuffer, {from[0], from[1], from[2], from[3]},
                               {c[0], c[1], c[2], c[3]});
        glEnable(GL_SCISSOR_TEST);
        return;
    }
    // A textured quad, not a blit: a software GL blits through a general shader that
    // costs half as much again. At exactly half size each texel covers two by two
    // pixels, and nearest sampling (doubling them) halves the cost of filtering.
    const float tw = static_cast<float>(pass.target->Width());
    const float th = static_cast<float>(pass.target->Height());
    const bool isHalf =
        2 * (from[2] - from[0]) == c[2] - c[0] && 2 * (from[3] - from[1]) == c[3] - c[1];
    glViewport(0, 0, pass.width, pass.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    copy_.Use();
    copy_.Set("uModel", Mat4::Identity());
    copy_.Set("uViewProj", Mat4::Ortho(0.0f, static_cast<float>(pass.width), 0.0f,
                                       static_cast<float>(pass.height), -1.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pass.target->ColorTexture());
    const GLint filter = isHalf ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    copy_.Set("uMainTex", 0);
    const float x0 = static_cast<float>(c[0]), y0 = static_cast<float>(c[1]);
    const float x1 = static_cast<float>(c[2]), y1 = static_cast<float>(c[3]);
    const Vec3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    quads_.Add(corners, {from[0] / tw, from[1] / th}, {from[2] / tw, from[3] / th}, Color::White());
    quads_.Flush();
    HandOver();
    // Unbound, so that no later draw into the target can sample what it writes.
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawCamera(Camera& camera, FrameLists& lists, int width, int height,
                               ScaledPass& pass, bool isLast) {
    ++stats_.cameras;
    PixelRect rect = camera.PixelRectOn({width, height});
    PixelBox full = Rounded(rect, 1.0f);
    if (full.w <= 0 || full.h <= 0) return;

    CameraView view;
    view.view = camera.ViewMatrix();
    view.projection =
        camera.ProjectionMatrix(static_cast<float>(full.w) / static_cast<float>(full.h));
    view.viewProjection = view.projection * view.view;
    const Transform& t = camera.GetTransform();
    view.position = t.Position();
    view.forward = t.Forward();
    view.right = t.Right();
    view.up = t.Up();
    view.cullingMask = camera.cullingMask;

    std::vector<DrawItem> opaque, transparent;
    for (DrawItem& item : lists.world) {
        if (!camera.DrawsLayer(item.renderer->Owner().Layer()) || !item.material) continue;
        item.viewDepth = Vec3::Dot(item.center - view.position, view.forward);
        (item.material->IsTransparent() ? transparent : opaque).push_back(item);
    }
    auto byQueue = [](const DrawItem& a, const DrawItem& b, bool nearFirst) {
        int qa = a.material->RenderQueue(), qb = b.material->RenderQueue();
        if (qa != qb) return qa < qb;
        if (a.viewDepth != b.viewDepth)
            return nearFirst ? a.viewDepth < b.viewDepth : a.viewDepth > b.viewDepth;
        return a.order < b.order;
    };
    std::sort(opaque.begin(), opaque.end(),
              [&](const DrawItem& a, const DrawItem& b) { return byQueue(a, b, true); });
    std::sort(transparent.begin(), transparent.end(),
              [&](const DrawItem& a, const DrawItem& b) { return byQueue(a, b, false); });

    // The 3D part goes below full size while nothing full-size has been drawn over it,
    // starting from a camera that paints its whole rectangle.
    bool isScaled = pass.target && !pass.isStretched &&
                    (pass.isPending ? !opaque.empty() || !transparent.empty()
                                    : camera.clear == CameraClear::Color);
    if (!isScaled && pass.isPending) StretchScaled(pass);
    PixelBox box = full;
    // The first camera into the scaled target owns all of its box: a kept picture of it
    // depends on nothing drawn before.
    const bool isFirstScaled = isScaled && !pass.isPending;
    if (isScaled) {
        pass.target->Bind();
        box = Rounded(rect, pass.scale);
        int* c = pass.covered;
        bool isFirst = !pass.isPending;
        c[0] = isFirst ? full.x : std::min(c[0], full.x);
        c[1] = isFirst ? full.y : std::min(c[1], full.y);
        c[2] = isFirst ? full.x + full.w : std::max(c[2], full.x + full.w);
        c[3] = isFirst ? full.y + full.h : std::max(c[3], full.y + full.h);
        pass.isPending = true;
    }
    glViewport(box.x, box.y, box.w, box.h);
    const bool isCanvasOnly = opaque.empty() && transparent.empty();
    bool isWorldDrawn = false;
    if (camera.clear == CameraClear::DepthOnly && isCanvasOnly && isLast) {
        // The last camera, drawing only a canvas: its depth matters only under the
        // canvas's 3D models, and a software GL clears every pixel it is asked to.
        PixelBox depth = UiDepthBox(lists.ui, view.viewProjection, view.cullingMask, box);
        glScissor(depth.x, depth.y, depth.w, depth.h);
        if (depth.w > 0 && depth.h > 0) ClearFor(camera.clear, camera.backgroundColor);
    } else if (desc_.keepsStillLayer && isFirstScaled && camera.clear == CameraClear::Color &&
               !isCanvasOnly) {
        glScissor(box.x, box.y, box.w, box.h);
        view.pixelWidth = static_cast<float>(box.w);
        view.pixelHeight = static_cast<float>(box.h);
        const int drawnBox[4] = {box.x, box.y, box.w, box.h};
        DrawThroughStillLayer(camera, opaque, transparent, view, drawnBox, *pass.target);
        isWorldDrawn = true;
    } else {
        glScissor(box.x, box.y, box.w, box.h);
        ClearFor(camera.clear, camera.backgroundColor);
    }
    glScissor(box.x, box.y, box.w, box.h);
    view.pixelWidth = static_cast<float>(box.w);
    view.pixelHeight = static_cast<float>(box.h);
    if (!isWorldDrawn) {
        nextStencilMark_ = 1;
        DrawItems(opaque, view, false);
        DrawItems(transparent, view, true);
    }

    bool hasUi = std::any_of(lists.ui.begin(), lists.ui.end(), [&](const auto& entry) {
        return (view.cullingMask & LayerMaskOf(entry.layer)) != 0;
    });
    if (!hasUi) return;
    if (isScaled) {
        // The canvas at full size over the stretched scene, with depth of its own.
        StretchScaled(pass);
        glViewport(full.x, full.y, full.w, full.h);
        PixelBox depth =
            isLast ? UiDepthBox(lists.ui, view.viewProjection, view.cullingMask, full) : full;
        glScissor(depth.x, depth.y, depth.w, depth.h);
        if (depth.w > 0 && depth.h > 0) ClearFor(CameraClear::DepthOnly, {});
        glScissor(full.x, full.y, full.w, full.h);
        view.pixelWidth = static_cast<float>(full.w);
        view.pixelHeight = static_cast<float>(full.h);
    }
    DrawUi(lists, view, isScaled || (isCanvasOnly && camera.clear != CameraClear::Nothing));
}

void SceneRenderer::DrawItems(std::vector<DrawItem>& items, const CameraView& view,
                              bool isTransparent) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    for (DrawItem& item : items) {
        ApplyBlend(isTransparent, *item.material);
        DrawOne(item, view);
    }
}

void SceneRenderer::ApplyBlend(bool isTransparent, const Material& material) {
    if (isTransparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending over an opaque pixel keeps it opaque: 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // A material's own _ZWrite wins in both branches; only the default differs, off for
        // transparent items and on for opaque ones.
        glDepthMask(material.GetInt("_ZWrite", 0) != 0 ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(material.GetInt("_ZWrite", 1) != 0 ? GL_TRUE : GL_FALSE);
    }
}

void SceneRenderer::DrawOne(DrawItem& item, const CameraView& view) {
    Renderer& r = *item.renderer;
    ++stats_.itemsDrawn;
    if (item.mesh) {
        DrawMesh(r, item.mesh, *item.material, view);
    } else if (dynamic_cast<SpriteRenderer*>(&r)) {
        DrawSprite(r, *item.material, view);
    } else if (dynamic_cast<ParticleRenderer*>(&r)) {
        DrawParticles(r, *item.material, view);
    } else if (dynamic_cast<TextLabel*>(&r)) {
        DrawTextLabel(r, *item.material, view);
    }
    HandOver();
}

Material* SceneRenderer::MaterialOf(Renderer& renderer) {
    // Never GetMaterial(): that would give the renderer its own copy as a side effect.
    if (auto shared = renderer.SharedMaterial()) return shared.get();
    // One default material per shader name, shared by all renderers without their own, so changing
    // it would show on each of them. It lives as long as this object.
    auto& fallback = defaultMaterials_[renderer.DefaultShader()];
    if (!fallback) fallback = std::make_unique<Material>(renderer.DefaultShader());
    return fallback.get();
}

// Only picks the program and does not build it; IsBuilt does that. A shader name not listed here
// falls back to the standard one.
ShaderProgram& SceneRenderer::ProgramFor(const Material& material) {
    const std::string& name = material.ShaderName();
    if (name == "Toon") return toon_;
    if (name == "Unlit" || name == "Sprite" || name == "UI") return unlit_;
    return standard_;
}

}  // namespace engine
