// SceneRenderer, kept pictures of still canvas models: which models may be shown from a
// picture, what their pixels depend on, and drawing them into it and from it. A picture
// covers the models' own pixels of a target that shares the framebuffer's pixel grid,
// drawn with the very viewport they have on screen, so copying it back gives the pixels
// drawing them would.

#include <algorithm>
#include <cmath>

#include "engine/gfx/gl.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/gfx/scene_renderer_internal.h"
#include "engine/math/fnv1a.h"
#include "engine/render/material.h"
#include "engine/render/render_layers.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// The pixels of `viewport` a canvas model may cover, outline included, with a margin
// for rounding; false when part of it is behind the camera.
bool ScreenBox(Vec3 boundsMin, Vec3 boundsMax, const Material& m, const Mat4& viewProjection,
               const PictureBox& viewport, PictureBox& out) {
    // The toon outline's hull reaches out by its width and back by twice that.
    float reach =
        m.ShaderName() == "Toon" ? 3.0f * std::max(m.GetFloat("_OutlineWidth", 0.02f), 0.0f) : 0.0f;
    const Vec3 lo = boundsMin - Vec3{reach, reach, reach};
    const Vec3 hi = boundsMax + Vec3{reach, reach, reach};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Vec4 clip = viewProjection *
                    Vec4{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f};
        if (clip.w <= 1e-6f) return false;
        float x = viewport.x + (clip.x / clip.w * 0.5f + 0.5f) * viewport.w;
        float y = viewport.y + (clip.y / clip.w * 0.5f + 0.5f) * viewport.h;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    constexpr float kMargin = 2.0f;
    int left = std::max(viewport.x, static_cast<int>(std::floor(x0 - kMargin)));
    int bottom = std::max(viewport.y, static_cast<int>(std::floor(y0 - kMargin)));
    int right = std::min(viewport.x + viewport.w, static_cast<int>(std::ceil(x1 + kMargin)));
    int top = std::min(viewport.y + viewport.h, static_cast<int>(std::ceil(y1 + kMargin)));
    out = {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
    return true;
}

PictureBox Union(const PictureBox& a, const PictureBox& b) {
    int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    int right = std::max(a.x + a.w, b.x + b.w), top = std::max(a.y + a.h, b.y + b.h);
    return {left, bottom, right - left, top - bottom};
}

}  // namespace

std::vector<SceneRenderer::PictureGroup> SceneRenderer::PlanPictures(const FrameLists& lists,
                                                                     const CameraView& view) {
    if (!desc_.keepsCanvasPictures) return {};
    struct Cluster {
        PictureBox box;
        size_t first = 0, last = 0;  // in the camera's own order of entries
        std::vector<size_t> models;  // in FrameLists::ui
        bool isKept = true;
    };
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    const PictureBox viewport{vp[0], vp[1], vp[2], vp[3]};
    std::vector<Cluster> clusters;
    size_t seen = 0;  // entries this camera draws, so far
    for (size_t i = 0; i < lists.ui.size(); ++i) {
        const auto& entry = lists.ui[i];
        if ((view.cullingMask & LayerMaskOf(entry.layer)) == 0) continue;
        const size_t order = seen++;
        if (!entry.item.material) continue;
        // A model without a box may cover anything: nothing is kept.
        PictureBox box;
        if (!entry.item.mesh ||
            !ScreenBox(entry.item.boundsMin, entry.item.boundsMax, *entry.item.material,
                       view.viewProjection, viewport, box))
            return {};
        if (box.w <= 0 || box.h <= 0) continue;  // off the view: drawn as usual, to nothing
        const Material& m = *entry.item.material;
        const GpuMesh* gpu = meshes_.Get(entry.item.mesh);
        // The picture tells a drawn pixel by its alpha: only opaque models, fairly solid
        // everywhere, draw the same from it.
        bool isKept = gpu && !gpu->hasFaintVertices && !m.IsTransparent() &&
                      m.MainColor().a >= 0.5f && textures_.IsOpaque(m.MainTexture());
        clusters.push_back({box, order, order, {i}, isKept});
    }
    if (clusters.empty()) return {};
    // Merge until no two clusters' boxes overlap: each picture then owns its box.
    for (bool isMerged = true; isMerged;) {
        isMerged = false;
        for (size_t a = 0; a < clusters.size() && !isMerged; ++a)
            for (size_t b = a + 1; b < clusters.size() && !isMerged; ++b) {
                if (!clusters[a].box.Overlaps(clusters[b].box)) continue;
                Cluster& into = clusters[a];
                Cluster& from = clusters[b];
                into.box = Union(into.box, from.box);
                into.first = std::min(into.first, from.first);
                into.last = std::max(into.last, from.last);
                into.models.insert(into.models.end(), from.models.begin(), from.models.end());
                into.isKept = into.isKept && from.isKept;
                clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(b));
                isMerged = true;
            }
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // A multisampled framebuffer smooths edges that a single-sampled picture cannot.
    if (samples > 0 || !IsBuilt(picture_)) return {};
    std::vector<PictureGroup> groups;
    for (Cluster& c : clusters) {
        // Anything else drawn between its models would have to come between them again.
        if (!c.isKept || c.last - c.first + 1 != c.models.size()) continue;
        std::sort(c.models.begin(), c.models.end());
        PictureGroup g;
        g.first = c.models.front();
        g.last = c.models.back();
        g.box = c.box;
        g.viewport = viewport;
        g.id = lists.ui[g.first].item.renderer;
        g.models = static_cast<int>(c.models.size());
        groups.push_back(g);
    }
    std::sort(groups.begin(), groups.end(),
              [](const PictureGroup& a, const PictureGroup& b) { return a.first < b.first; });
    return groups;
}

bool SceneRenderer::DependsOnShadowMap(const DrawItem& item) const {
    if (!hasShadows_ || !item.renderer->ReceivesShadows()) return false;
    // The lit shaders leave a pixel unshadowed outside the light's box: a model wholly
    // off one side of it is not touched by the map.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    const Vec3 a = item.boundsMin, b = item.boundsMax;
    for (int i = 0; i < 8; ++i) {
        Vec4 clip =
            lightViewProj_ * Vec4{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z, 1.0f};
        if (clip.w <= 1e-6f) return true;
        const float p[3] = {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f,
                            clip.z / clip.w * 0.5f + 0.5f};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    constexpr float kEdge = 1e-3f;
    bool isOutside = hi[0] < -kEdge || lo[0] > 1.0f + kEdge || hi[1] < -kEdge ||
                     lo[1] > 1.0f + kEdge || lo[2] > 1.0f + kEdge;
    return !isOutside;
}

std::uint64_t SceneRenderer::PictureKey(const FrameLists& lists, const PictureGroup& group,
                                        const CameraView& view) {
    Fnv1a h;
    for (size_t i = group.first; i <= group.last; ++i) {
        const DrawItem& item = lists.ui[i].item;
        h.Value(ExactItemKey(item));
        // Only a model the shadow map reaches changes with it.
        h.Value(LightKey(DependsOnShadowMap(item)));
    }
    h.Value(view.viewProjection);
    h.Value(view.position);
    h.Value(group.viewport);
    h.Value(frameWidth_);
    h.Value(frameHeight_);
    return h.Result();
}

void SceneRenderer::DrawPictureGroup(const FrameLists& lists, const PictureGroup& group,
                                     const CameraView& view) {
    auto drawModels = [&] {
        for (size_t i = group.first; i <= group.last; ++i) DrawUiModel(lists, i, view);
    };
    CanvasPictures::Step step =
        pictures_.Decide(group.id, PictureKey(lists, group, view), group.box);
    if (step == CanvasPictures::Step::DrawPicture) {
        GLint framebuffer = 0, scissor[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        const bool isBegun = pictures_.BeginPicture(group.id, frameWidth_, frameHeight_);
        if (isBegun) {
            drawModels();
            pictures_.EndPicture(group.id);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        step = isBegun ? CanvasPictures::Step::Show : CanvasPictures::Step::Draw;
    }
    if (step == CanvasPictures::Step::Show)
        ShowPicture(group);
    else
        drawModels();
}

void SceneRenderer::ShowPicture(const PictureGroup& group) {
    const float w = static_cast<float>(pictures_.Width()),
                h = static_cast<float>(pictures_.Height());
    glViewport(0, 0, pictures_.Width(), pictures_.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    picture_.Use();
    picture_.Set("uModel", Mat4::Identity());
    picture_.Set("uViewProj", Mat4::Ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pictures_.Texture());
    picture_.Set("uMainTex", 0);
    const PictureBox& b = group.box;
    const float x0 = static_cast<float>(b.x), y0 = static_cast<float>(b.y);
    const float x1 = static_cast<float>(b.x + b.w), y1 = static_cast<float>(b.y + b.h);
    const Vec3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    quads_.Add(corners, {x0 / w, y0 / h}, {x1 / w, y1 / h}, Color::White());
    quads_.Flush();
    glBindTexture(GL_TEXTURE_2D, 0);
    const PictureBox& v = group.viewport;
    glViewport(v.x, v.y, v.w, v.h);
    ++stats_.drawCalls;
    stats_.canvasModelsFromPictures += group.models;
}

}  // namespace engine
