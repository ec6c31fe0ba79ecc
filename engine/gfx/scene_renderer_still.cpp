// SceneRenderer, the kept still layer: a scaled camera's items split into those the
// layer holds (drawn once, kept, put back) and those drawn again every frame.

#include <algorithm>
#include <cmath>

#include "engine/gfx/gl.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/gfx/scene_renderer_internal.h"
#include "engine/gfx/still_split.h"
#include "engine/math/fnv1a.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"

namespace engine {

namespace {

// The viewport pixels and the depths along the camera's forward that world points
// cover, with a pixel of rounding; false when a point lies behind the eye.
bool Footprint(const Vec3* points, int count, const SceneRenderer::CameraView& view,
               StillCandidate& out) {
    for (int i = 0; i < count; ++i) {
        const Vec3 p = points[i];
        Vec4 clip = view.viewProjection * Vec4{p.x, p.y, p.z, 1.0f};
        if (!(clip.w > 1e-6f)) return false;
        float x = (clip.x / clip.w * 0.5f + 0.5f) * view.pixelWidth;
        float y = (clip.y / clip.w * 0.5f + 0.5f) * view.pixelHeight;
        float depth = Vec3::Dot(p - view.position, view.forward);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(depth)) return false;
        float* f = out.footprint;
        f[0] = i == 0 ? x : std::min(f[0], x);
        f[1] = i == 0 ? y : std::min(f[1], y);
        f[2] = i == 0 ? x : std::max(f[2], x);
        f[3] = i == 0 ? y : std::max(f[3], y);
        out.nearDepth = i == 0 ? depth : std::min(out.nearDepth, depth);
        out.farDepth = i == 0 ? depth : std::max(out.farDepth, depth);
    }
    constexpr float kMargin = 2.0f;
    out.footprint[0] -= kMargin;
    out.footprint[1] -= kMargin;
    out.footprint[2] += kMargin;
    out.footprint[3] += kMargin;
    return count > 0;
}

// The corners an item's draw lies within, in world space: its mesh's box, or its
// sprite's quad; none for the rest.
// `grow` widens a mesh's box by an outline's reach.
int WorldCorners(const SceneRenderer::DrawItem& item, float grow, Vec3 corners[8]) {
    if (item.mesh) {
        const Vec3 g{grow, grow, grow};
        const Vec3 lo = item.boundsMin - g, hi = item.boundsMax + g;
        for (int i = 0; i < 8; ++i)
            corners[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        return 8;
    }
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(item.renderer)) {
        if (!SpriteCorners(*sprite, corners)) return 0;
        const Mat4 model = sprite->GetTransform().LocalToWorld();
        for (int i = 0; i < 4; ++i) corners[i] = model.ApplyProjective(corners[i]);
        return 4;
    }
    return 0;
}

}  // namespace

bool SceneRenderer::IsOutlined(const DrawItem& item) {
    return item.mesh && &ProgramFor(*item.material) == &toon_ &&
           item.material->GetFloat("_OutlineWidth", 0.02f) > 0.0f;
}

std::uint64_t SceneRenderer::StillSceneKey(const Camera& camera, const CameraView& view,
                                           const int box[4], const RenderTarget& target) const {
    Fnv1a h;
    h.Value(view.view);
    h.Value(view.projection);
    h.Value(view.position);
    h.Value(view.right);
    h.Value(view.up);
    h.Value(view.cullingMask);
    h.Value(camera.backgroundColor);
    for (int i = 0; i < 4; ++i) h.Value(box[i]);
    h.Value(target.Width());
    h.Value(target.Height());
    return h.Result();
}

void SceneRenderer::DrawThroughStillLayer(const Camera& camera, std::vector<DrawItem>& opaque,
                                          std::vector<DrawItem>& transparent,
                                          const CameraView& view, const int box[4],
                                          const RenderTarget& target) {
    still_.BeginFrame();
    struct Entry {
        DrawItem* item;
        bool isTransparent;
    };
    std::vector<Entry> order;
    order.reserve(opaque.size() + transparent.size());
    for (DrawItem& item : opaque) order.push_back({&item, false});
    for (DrawItem& item : transparent) order.push_back({&item, true});

    const std::uint64_t sceneKey = StillSceneKey(camera, view, box, target);
    const std::uint64_t lightKey = LightKey(true);
    std::vector<StillCandidate> candidates(order.size());
    std::vector<std::uint64_t> keys(order.size());
    int outlined = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const DrawItem& item = *order[i].item;
        StillCandidate& c = candidates[i];
        keys[i] = ExactItemKey(item);
        // Lit meshes also show the light and the shadow map; unlit things do not.
        if (item.mesh && &ProgramFor(*item.material) != &unlit_) {
            Fnv1a lit;
            lit.Value(keys[i]);
            lit.Value(lightKey);
            keys[i] = lit.Result();
        }
        const bool isOutlined = IsOutlined(item);
        outlined += isOutlined ? 1 : 0;
        // A 3D label's glyphs come from atlases other text also fills: never kept.
        c.isSettled = still_.IsSettled(reinterpret_cast<std::uintptr_t>(item.renderer), keys[i]) &&
                      !dynamic_cast<const TextLabel*>(item.renderer);
        const bool writesDepth =
            item.material->GetInt("_ZWrite", order[i].isTransparent ? 0 : 1) != 0;
        c.isOpaqueWriter = !order[i].isTransparent && writesDepth;
        c.isPlain = c.isOpaqueWriter && !isOutlined;
        c.usesStencil = isOutlined;
        // The hull is pushed out along the normal by its width and away from the eye by
        // twice that.
        const float grow =
            isOutlined ? 3.0f * item.material->GetFloat("_OutlineWidth", 0.02f) : 0.0f;
        Vec3 corners[8];
        const int count = WorldCorners(item, grow, corners);
        c.hasFootprint = count > 0 && Footprint(corners, count, view, c);
    }
    // Outlined items tell their pixels apart by distinct stencil marks, which run out at 255.
    std::vector<bool> isKept =
        outlined < 255 ? SplitStill(candidates) : std::vector<bool>(order.size(), false);
    const bool hasKept = std::find(isKept.begin(), isKept.end(), true) != isKept.end();

    Fnv1a layerHash;
    layerHash.Value(sceneKey);
    for (size_t i = 0; i < order.size(); ++i)
        if (isKept[i]) layerHash.Value(keys[i]);
    const std::uint64_t layerKey = layerHash.Result();

    auto draw = [&](bool kept) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        for (size_t i = 0; i < order.size(); ++i) {
            if (isKept[i] != kept) continue;
            ApplyBlend(order[i].isTransparent, *order[i].item->material);
            DrawOne(*order[i].item, view);
        }
    };
    if (hasKept && still_.Holds(layerKey, target.Width(), target.Height())) {
        still_.Restore(target.Framebuffer());
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
        nextStencilMark_ = still_.NextStencilMark();
        stats_.itemsKept += static_cast<int>(std::count(isKept.begin(), isKept.end(), true));
    } else {
        ClearFor(camera.clear, camera.backgroundColor);
        nextStencilMark_ = 1;
        if (hasKept) {
            draw(true);
            // Kept only once the camera has held for a frame: while it moves every frame
            // the copy would never be used.
            if (sceneKey == lastStillSceneKey_)
                still_.Keep(target.Framebuffer(), box, target.Width(), target.Height(), layerKey,
                            nextStencilMark_);
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
        }
    }
    lastStillSceneKey_ = sceneKey;
    draw(false);
}

}  // namespace engine
