// SceneRenderer, the world's renderers: meshes (lit, toon with outline, unlit),
// sprites, particles and 3D text labels.

#include <algorithm>
#include <cmath>

#include "engine/gfx/gl.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/gfx/scene_renderer_internal.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"

namespace engine {

namespace {

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Uses floor, not truncation, so negative values wrap upwards as GLSL's fract does: -0.25 gives
// 0.75. A hue shifted below zero depends on this.
float Fract(float x) {
    return x - std::floor(x);
}

// The lit shaders' hue/saturation/value shift and linearisation, for a colour that is
// the same at every pixel: the same steps as their GLSL, done once a draw.
Vec3 LinearAlbedo(Color c, Vec3 shift) {
    Vec3 rgb{c.r, c.g, c.b};
    // The neutral shift skips the round trip through HSV, on the same exact test as ApplyHsv in
    // the shader.
    if (!(shift.x == 0.0f && shift.y == 1.0f && shift.z == 1.0f)) {
        const float kx = 0.0f, ky = -1.0f / 3.0f, kz = 2.0f / 3.0f, kw = -1.0f;
        bool isGreenOverBlue = c.g >= c.b;
        // Sorts the channels without nested branches and keeps a hue offset for the largest. For
        // (0.2, 0.6, 0.4), p is (0.6, 0.4, 0, -1/3) and q is (0.6, 0.4, -1/3, 0.2), so d is 0.4,
        // hue 0.417 of a turn, saturation 0.667 and value 0.6.
        float p[4] = {isGreenOverBlue ? c.g : c.b, isGreenOverBlue ? c.b : c.g,
                      isGreenOverBlue ? kx : kw, isGreenOverBlue ? ky : kz};
        bool isRedOver = c.r >= p[0];
        float q[4] = {isRedOver ? c.r : p[0], p[1], isRedOver ? p[2] : p[3],
                      isRedOver ? p[0] : c.r};
        float d = q[0] - std::min(q[3], q[1]);
        // Keeps both divisions finite: d is 0 for a grey and q[0] is 0 for black. The hue is then
        // arbitrary, but the saturation is 0, so it has no effect.
        const float e = 1.0e-10f;
        float h = std::fabs(q[2] + (q[3] - q[1]) / (6.0f * d + e));
        float sat = d / (q[0] + e);
        float val = q[0];
        // Hue counts in whole turns and wraps. Saturation is clamped, but value is not, so a large
        // shift.z can push the result above 1.
        h = Fract(h + shift.x);
        sat = std::clamp(sat * shift.y, 0.0f, 1.0f);
        val *= shift.z;
        // The channels read the same hue wheel a third of a turn apart. Hue 0.417 gives pure
        // weights (0, 1, 0.5), which saturation 0.667 and value 0.6 turn back into (0.2, 0.6,
        // 0.4).
        const float offsets[3] = {1.0f, 2.0f / 3.0f, 1.0f / 3.0f};
        float out[3];
        for (int i = 0; i < 3; ++i) {
            float k = std::fabs(Fract(h + offsets[i]) * 6.0f - 3.0f);
            float pure = std::clamp(k - 1.0f, 0.0f, 1.0f);
            out[i] = val * (1.0f + (pure - 1.0f) * sat);
        }
        rgb = {out[0], out[1], out[2]};
    }
    auto linear = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
    return {linear(rgb.x), linear(rgb.y), linear(rgb.z)};
}

// Front faces wind clockwise on screen (the left-handed world seen through a GL
// projection); a mirroring transform winds them the other way.
void ApplyFaceCulling(Material::Cull cull, const Mat4& model) {
    if (cull == Material::Cull::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == Material::Cull::Back ? GL_BACK : GL_FRONT);
    // A negative determinant means the transform mirrors: scale (-1, 1, 1) gives -1. Without the
    // switch such a model would show its inside.
    glFrontFace(model.Determinant3x3() < 0.0f ? GL_CCW : GL_CW);
}

}  // namespace

bool SpriteCorners(const SpriteRenderer& sr, Vec3 corners[4]) {
    const auto& sprite = sr.GetSprite();
    if (!sprite) return false;
    Vec2 size = sr.Size();
    Vec2 pivot = sprite->Pivot();
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    corners[0] = {x0, y0, 0};
    corners[1] = {x0, y0 + size.y, 0};
    corners[2] = {x0 + size.x, y0 + size.y, 0};
    corners[3] = {x0 + size.x, y0, 0};
    return true;
}

void SceneRenderer::SetLitUniforms(ShaderProgram& p, const Renderer& renderer,
                                   const ModelMatrices& model, Material& m, const CameraView& view,
                                   bool hasVertexColors) {
    p.Use();
    p.Set("uModel", model.model);
    p.Set("uNormalMatrix", model.normal);
    p.Set("uViewProj", view.viewProjection);
    p.Set("uLightViewProj", lightViewProj_);
    p.Set("uTexOffset", m.MainTextureOffset());
    p.Set("uTexScale", m.MainTextureScale());
    p.Set("uColor", m.MainColor());
    Vec3 shift{m.GetFloat("_Hue", 0.0f), m.GetFloat("_Sat", 1.0f), m.GetFloat("_Val", 1.0f)};
    p.Set("uHsv", shift);
    const auto& texture = m.MainTexture();
    // A texture or vertex colours vary over the surface: the shader shifts each pixel
    // (an absent texture binds white). Otherwise the vertex colour is a constant white
    // (DrawMesh), so the albedo is the same everywhere and is worked out here once.
    bool isPerPixel = (texture && texture->IsValid()) || hasVertexColors;
    p.Set("uHasTexture", isPerPixel ? 1 : 0);
    if (!isPerPixel) p.Set("uAlbedo", LinearAlbedo(m.MainColor(), shift));
    p.Set("uLightDir", lightDirection_);
    p.Set("uLightColor", Rgb(Color::DisplayToLinear(lightColor_)));
    // Without a light everything shows its own colour.
    Color ambient = lightColor_.r + lightColor_.g + lightColor_.b > 0.0f
                        ? Color::DisplayToLinear(desc_.ambient)
                        : Color::White();
    p.Set("uAmbient", Rgb(ambient));
    p.Set("uCameraPos", view.position);
    p.Set("uReceiveShadows", hasShadows_ && renderer.ReceivesShadows() ? 1 : 0);
    p.Set("uShadowStrength", shadowStrength_);
    float texel = shadowMap_.Size() > 0 ? 1.0f / static_cast<float>(shadowMap_.Size()) : 0.0f;
    p.Set("uShadowTexel", Vec2{texel, texel});
    // A texel and a half of the map, in world units: the light's view is orthographic, so
    // its first row scales x by 2 / (the width it sees).
    float xScale =
        Vec3{lightViewProj_.At(0, 0), lightViewProj_.At(0, 1), lightViewProj_.At(0, 2)}.Magnitude();
    float seen = xScale > 0.0f ? 2.0f / xScale : 0.0f;
    p.Set("uShadowNormalOffset", 1.5f * seen * texel);
    p.Set("uGlossiness", m.GetFloat("_Glossiness", 24.0f));
    p.Set("uSpecular", m.GetFloat("_Specular", 0.2f));
    p.Set("uBands", std::max(1.0f, m.GetFloat("_Bands", 3.0f)));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.DepthTexture());
    p.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.MainTexture()));
    p.Set("uMainTex", 0);
}

// Meshes, sprites and particles share this setup. It leaves the program in use but does not set
// uModel, so the caller has to do that before drawing.
void SceneRenderer::SetUnlitUniforms(ShaderProgram& p, const Material& m, Color tint,
                                     const CameraView& view) {
    p.Use();
    p.Set("uViewProj", view.viewProjection);
    p.Set("uTexOffset", m.MainTextureOffset());
    p.Set("uTexScale", m.MainTextureScale());
    p.Set("uColor", Multiply(m.MainColor(), tint));
    // Uniforms keep their values between draws, so this clears the 1 that DrawParticles may have
    // left behind.
    p.Set("uRoundPoints", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.MainTexture()));
    p.Set("uMainTex", 0);
}

void SceneRenderer::DrawMesh(Renderer& renderer, const std::shared_ptr<Mesh>& mesh, Material& m,
                             const CameraView& view) {
    const GpuMesh* gpu = meshes_.Get(mesh);
    // Both early returns come before any GL state changes, so a mesh that can't be drawn leaves
    // nothing to undo and is not counted.
    if (!gpu) return;
    ShaderProgram& program = ProgramFor(m);
    if (!IsBuilt(program)) return;
    glBindVertexArray(gpu->vao);
    // Slot 3 is aColor. A mesh without a colour array reads this constant instead, and white
    // leaves the material's colour unchanged. The value is not part of the vertex array object, so
    // it is set again for each mesh.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    // One walk up the hierarchy serves the culling, the model and its outline hull.
    const Mat4 model = renderer.GetTransform().LocalToWorld();
    // Half of a closed model faces away: skipping it halves what a CPU-drawn frame rasterises.
    ApplyFaceCulling(m.FaceCulling(), model);
    if (&program == &unlit_) {
        SetUnlitUniforms(program, m, Color::White(), view);
        program.Set("uModel", model);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        // Only the toon program gets an outline. A width of zero or less skips both the stencil
        // work and the second pass.
        float outlineWidth = &program == &toon_ ? m.GetFloat("_OutlineWidth", 0.02f) : 0.0f;
        int mark = 0;
        if (outlineWidth > 0.0f && IsBuilt(outline_)) {
            // Each outlined model marks its pixels so its own hull skips them.
            mark = nextStencilMark_;
            // Steps through 1 to 255 and back: 254 gives 255, and 255 gives 1. It never yields 0,
            // so a non-zero mark can also serve as the flag for the outline pass.
            nextStencilMark_ = nextStencilMark_ % 255 + 1;
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            glStencilFunc(GL_ALWAYS, mark, 0xFF);
            // Only pixels that pass the depth test take the mark; parts hidden behind something
            // else keep the old value.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1,
        // 1) a normal's x is halved, where the model matrix would double it.
        const ModelMatrices matrices{model, model.Inverse().Transposed()};
        SetLitUniforms(program, renderer, matrices, m, view, gpu->hasColors);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        if (mark) {
            Color c = m.MainColor();
            // The second pass reuses the bound mesh and culling, and draws just where this model's
            // mark is absent. The stencil is kept as it is, so the hull leaves no marks of its
            // own.
            glStencilFunc(GL_NOTEQUAL, mark, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            outline_.Use();
            outline_.Set("uModel", matrices.model);
            outline_.Set("uNormalMatrix", matrices.normal);
            outline_.Set("uViewProj", view.viewProjection);
            outline_.Set("uOutlineWidth", outlineWidth);
            outline_.Set("uCameraPos", view.position);
            outline_.Set("uOutlineColor", Color{c.r * 0.18f, c.g * 0.18f, c.b * 0.18f, c.a});
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            glDisable(GL_STENCIL_TEST);
            ++stats_.drawCalls;
        }
    }
    // Culling goes off again so that sprites and other flat quads, which don't set it, show from
    // both sides.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += gpu->indexCount / 3;
}

void SceneRenderer::DrawSprite(Renderer& renderer, Material& m, const CameraView& view) {
    auto& sr = static_cast<SpriteRenderer&>(renderer);
    const auto& sprite = sr.GetSprite();
    Vec3 corners[4];
    if (!SpriteCorners(sr, corners) || !IsBuilt(unlit_)) return;
    Vec2 uvMin = sprite->UvMin(), uvMax = sprite->UvMax();
    if (sr.flipX) std::swap(uvMin.x, uvMax.x);
    if (sr.flipY) std::swap(uvMin.y, uvMax.y);
    SetUnlitUniforms(unlit_, m, sr.color, view);
    unlit_.Set("uModel", sr.GetTransform().LocalToWorld());
    const std::shared_ptr<Texture>& texture =
        sprite->GetTexture() ? sprite->GetTexture() : m.MainTexture();
    glBindTexture(GL_TEXTURE_2D, textures_.Get(texture));
    // An opaque picture (a backdrop, say) looks the same unblended, and blending every
    // pixel of a screen-sized sprite is a large part of a CPU-drawn frame.
    if (Multiply(m.MainColor(), sr.color).a >= 1.0f && textures_.IsOpaque(texture))
        glDisable(GL_BLEND);
    quads_.Add(corners, uvMin, uvMax, Color::White());
    quads_.Flush();
    ++stats_.drawCalls;
}

void SceneRenderer::DrawParticles(Renderer& renderer, Material& m, const CameraView& view) {
    auto& pr = static_cast<ParticleRenderer&>(renderer);
    const ParticleEmitter* emitter = pr.Emitter();
    if (!emitter || emitter->Particles().empty() || !IsBuilt(unlit_)) return;
    SetUnlitUniforms(unlit_, m, Color::White(), view);
    // Particle positions are used as world positions, so the emitter's transform is not applied
    // here.
    unlit_.Set("uModel", Mat4::Identity());
    unlit_.Set("uRoundPoints", m.MainTexture() ? 0 : 1);
    for (const Particle& p : emitter->Particles()) {
        // Spanning the quad along the camera's right and up turns it to face the view. Each is
        // half the size, so a particle of size 2 reaches 1 unit either way.
        Vec3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                 p.position + r - u};
        quads_.Add(corners, {0, 0}, {1, 1}, p.color);
    }
    // The whole emitter goes out in one flush and counts as one draw call.
    quads_.Flush();
    ++stats_.drawCalls;
}

void SceneRenderer::DrawTextLabel(Renderer& renderer, Material& m, const CameraView& view) {
    auto& label = static_cast<TextLabel&>(renderer);
    if (label.text.empty() || !IsBuilt(uiGlyph_)) return;
    // Bake at the size the text covers on screen, judged from its world height.
    float worldHeight = label.LineHeight() * label.GetTransform().WorldScale().y;
    float distance =
        std::max(Vec3::Dot(label.GetTransform().Position() - view.position, view.forward), 0.01f);
    float pixelsPerUnit = view.pixelHeight * 0.5f * std::fabs(view.projection.At(1, 1)) /
                          (view.projection.At(3, 3) > 0.5f ? 1.0f : distance);
    FontFace face = fonts_.Face(label.font, worldHeight * pixelsPerUnit);
    if (!face.atlas) return;
    float h = label.alignment == TextAlignment::Left    ? 0.0f
              : label.alignment == TextAlignment::Right ? 1.0f
                                                        : 0.5f;
    TextLayout layout = fonts_.Layout(face, label.text, h);
    float unit = label.fontSize * label.characterSize / face.atlas->PixelSize();
    float left = -layout.width * h;
    // Vertically centred on the object: first baseline below the block's top.
    float top = layout.height * 0.5f;
    float baseline = top - layout.ascent;
    uiGlyph_.Use();
    uiGlyph_.Set("uModel", label.GetTransform().LocalToWorld());
    uiGlyph_.Set("uViewProj", view.viewProjection);
    uiGlyph_.Set("uColor", Multiply(m.MainColor(), label.color));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, face.texture);
    uiGlyph_.Set("uMainTex", 0);
    for (const GlyphQuad& g : layout.quads) {
        float x0 = (left + g.min.x) * unit, x1 = (left + g.max.x) * unit;
        float y0 = (baseline + g.min.y) * unit, y1 = (baseline + g.max.y) * unit;
        const Vec3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
        quads_.Add(corners, g.uvMin, g.uvMax, Color::White());
    }
    quads_.Flush();
    ++stats_.drawCalls;
}

}  // namespace engine
