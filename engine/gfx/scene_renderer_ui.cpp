// SceneRenderer, the canvas pass: images (plain, rounded, circle, filled), text and
// the 3D models placed inside a canvas, in hierarchy order (later draws on top).

#include <algorithm>
#include <cmath>

#include "engine/gfx/gl.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/gfx/scene_renderer_internal.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// Screen pixels between two world points as this camera sees them.
float PixelDistance(const Mat4& viewProjection, Vec2 viewport, Vec3 a, Vec3 b) {
    // The divide by w leaves coordinates from -1 to 1 across the view, so half the difference
    // times the viewport size is pixels: 0.5 apart on a 1280 wide viewport is 0.5 * 0.5 * 1280 =
    // 320. The viewport's own offset cancels out.
    Vec3 pa = viewProjection.ApplyProjective(a), pb = viewProjection.ApplyProjective(b);
    float dx = (pa.x - pb.x) * 0.5f * viewport.x, dy = (pa.y - pb.y) * 0.5f * viewport.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Walks the canvas entries in hierarchy order, since a later draw covers an earlier one. The
// groups come sorted by their first entry, so one iterator moving along with the index finds each
// of them. Depth testing is on again at the end, whatever the last entry left.
void SceneRenderer::DrawUi(const FrameLists& lists, const CameraView& view, bool isDepthFresh) {
    // Models kept as pictures need a depth that nothing before the canvas has drawn into.
    const std::vector<PictureGroup> groups =
        isDepthFresh ? PlanPictures(lists, view) : std::vector<PictureGroup>{};
    auto group = groups.begin();
    for (size_t i = 0; i < lists.ui.size(); ++i) {
        if (group != groups.end() && group->first == i) {
            DrawPictureGroup(lists, *group, view);
            // The group drew its whole range, ends included: for first 3 and last 5 the index
            // becomes 5 and the loop goes on at 6. Entries inside the range that are not its
            // models are hidden from this camera, so nothing visible is skipped.
            i = group->last;
            ++group;
            continue;
        }
        const auto& entry = lists.ui[i];
        if ((view.cullingMask & LayerMaskOf(entry.layer)) == 0) continue;
        if (entry.image) {
            glDisable(GL_DEPTH_TEST);
            DrawImage(*entry.image, view);
        } else if (entry.text) {
            glDisable(GL_DEPTH_TEST);
            DrawText(*entry.text, view);
        } else {
            DrawUiModel(lists, i, view);
        }
    }
    glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawUiModel(const FrameLists& lists, size_t index, const CameraView& view) {
    const auto& entry = lists.ui[index];
    // DrawPictureGroup calls this for every index of its range, which can include entries this
    // camera does not show, so the mask is tested here as well as in DrawUi.
    if (!entry.item.material || (view.cullingMask & LayerMaskOf(entry.layer)) == 0) return;
    // An image or text drawn just before has turned the depth test off.
    glEnable(GL_DEPTH_TEST);
    DrawItem item = entry.item;
    ApplyBlend(item.material->IsTransparent(), *item.material);
    DrawOne(item, view);
}

void SceneRenderer::DrawImage(const Image& image, const CameraView& view) {
    const auto* rect = image.GetComponent<UiRect>();
    if (!rect) return;
    Color color = image.DrawColor();
    if (color.a <= 0.0f) return;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    Vec2 viewport{view.pixelWidth, view.pixelHeight};
    // Corners run around the quad from corner 0, so 0 to 3 is the width and 0 to 1 the height.
    Vec2 pixelSize{PixelDistance(view.viewProjection, viewport, corners[0], corners[3]),
                   PixelDistance(view.viewProjection, viewport, corners[0], corners[1])};
    if (pixelSize.x <= 0.0f || pixelSize.y <= 0.0f) return;
    // Pixels per world unit along the width: 200 pixels over 4 units give 50. A radius of 10 at a
    // world scale of 0.02 then becomes 10 * 0.02 * 50 = 10 pixels.
    float scale = pixelSize.x / std::max(Vec3::Distance(corners[0], corners[3]), 1e-6f);

    float fill = image.useFill ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    // Most images are whole rectangles: they skip the shape's edge and fill work.
    bool isPlain = image.shape == ImageShape::Rectangle && fill >= 1.0f;
    ShaderProgram& program = isPlain ? uiPlain_ : ui_;
    if (!IsBuilt(program)) return;
    const auto& sprite = image.sprite.Get();
    // A solid untextured rectangle blends to exactly its own colour: no need to read
    // what is under it.
    if (isPlain && color.a >= 1.0f && !sprite) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, and an
        // opaque target stays at 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(GL_FALSE);
    program.Use();
    // The corners are already in world space.
    program.Set("uModel", Mat4::Identity());
    program.Set("uViewProj", view.viewProjection);
    program.Set("uMode", 0);
    program.Set("uShape", static_cast<int>(image.shape));
    program.Set("uRectSize", pixelSize);
    // The radius is in the canvas's pixels; on screen it scales with the rect.
    program.Set("uCornerRadius",
                image.cornerRadius * std::fabs(image.GetTransform().WorldScale().x) * scale);
    program.Set("uFill", fill);
    program.Set("uColor", color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(sprite ? sprite->GetTexture() : nullptr));
    program.Set("uMainTex", 0);
    Vec2 uvMin = sprite ? sprite->UvMin() : Vec2{0, 0};
    Vec2 uvMax = sprite ? sprite->UvMax() : Vec2{1, 1};
    quads_.Add(corners, uvMin, uvMax, Color::White());
    // Size, radius, fill and colour are uniforms, so each image needs its own flush.
    quads_.Flush();
    ++stats_.drawCalls;
}

void SceneRenderer::DrawText(const Text& text, const CameraView& view) {
    const auto* rect = text.GetComponent<UiRect>();
    if (!rect || text.text.empty() || text.color.a <= 0.0f) return;
    Rect box = rect->GetWorldRect();
    float worldSize = text.fontSize * std::fabs(text.GetTransform().WorldScale().y);
    Vec3 z{0, 0, text.GetTransform().Position().z};
    Vec2 viewport{view.pixelWidth, view.pixelHeight};
    // Measures one world unit upward at the text's depth, so the glyphs are requested at the size
    // they have on screen.
    float pixelsPerUnit = PixelDistance(view.viewProjection, viewport, z, z + Vec3{0, 1, 0});
    FontFace face = fonts_.Face(text.fontPath, worldSize * pixelsPerUnit);
    // A zero size must stop here, because the box width is divided by a unit derived from it
    // below.
    if (!face.atlas || worldSize <= 0.0f) return;

    float h = HorizontalFraction(text.alignment), v = VerticalFraction(text.alignment);
    // World units per atlas pixel: size 0.5 with a 50 pixel face gives 0.01, so a box 4 units wide
    // is laid out as 400 pixels.
    float unit = worldSize / face.atlas->PixelSize();
    TextLayout layout = fonts_.Layout(face, text.text, h, box.width / unit);
    float blockWidth = layout.width * unit, blockHeight = layout.height * unit;
    // The fraction shares out the spare room: a block of 6 in a box of 10 at 0.5 starts 2 in. A
    // block of 14 starts 2 before the box and sticks out equally on both sides.
    float left = box.x + (box.width - blockWidth) * h;
    float bottom = box.y + (box.height - blockHeight) * v;
    float baseline = bottom + blockHeight - layout.ascent * unit;

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!IsBuilt(uiGlyph_)) return;
    uiGlyph_.Use();
    uiGlyph_.Set("uModel", Mat4::Identity());
    uiGlyph_.Set("uViewProj", view.viewProjection);
    uiGlyph_.Set("uColor", text.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, face.texture);
    uiGlyph_.Set("uMainTex", 0);
    for (const GlyphQuad& g : layout.quads) {
        // Glyph boxes are in atlas pixels, measured from the block's left edge and the baseline.
        float x0 = left + g.min.x * unit, x1 = left + g.max.x * unit;
        float y0 = baseline + g.min.y * unit, y1 = baseline + g.max.y * unit;
        const Vec3 corners[4] = {{x0, y0, z.z}, {x0, y1, z.z}, {x1, y1, z.z}, {x1, y0, z.z}};
        quads_.Add(corners, g.uvMin, g.uvMax, Color::White());
    }
    // The glyphs share one colour and one atlas texture, so they go out together.
    quads_.Flush();
    ++stats_.drawCalls;
}

}  // namespace engine
