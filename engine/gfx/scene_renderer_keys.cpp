// SceneRenderer, exact draw keys: what the pixels of a kept picture came from, hashed bit
// for bit. The kept still layer and the kept canvas pictures both show a copy only while
// these keys hold, so drawing anew would give the very same pixels.

#include "engine/gfx/frame_fingerprint.h"
#include "engine/gfx/scene_renderer.h"
#include "engine/gfx/scene_renderer_internal.h"
#include "engine/math/fnv1a.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

std::uint64_t SceneRenderer::ExactItemKey(const DrawItem& item) {
    Renderer& renderer = *item.renderer;
    Fnv1a h;
    h.Value(DrawnComponentDigest(renderer));
    // The digest rounds places; a copy must match to the last bit. A skinned mesh's
    // posed copy is the renderer's, so the mesh drawn and its revision count too.
    h.Value(renderer.GetTransform().LocalToWorld());
    h.Value(reinterpret_cast<std::uintptr_t>(item.material));
    h.Value(reinterpret_cast<std::uintptr_t>(item.mesh.get()));
    if (item.mesh) h.Value(item.mesh->Revision());
    // A sprite's own picture, which the digest names but does not read.
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer); sprite && sprite->GetSprite())
        if (const auto& texture = sprite->GetSprite()->GetTexture()) {
            h.Value(reinterpret_cast<std::uintptr_t>(texture.get()));
            h.Value(texture->Revision());
        }
    return h.Result();
}

std::uint64_t SceneRenderer::LightKey(bool withShadowMap) const {
    Fnv1a h;
    h.Value(lightDirection_);
    h.Value(lightColor_);
    h.Value(desc_.ambient);
    h.Value(withShadowMap);
    if (withShadowMap) {
        h.Value(hasShadows_);
        h.Value(lightViewProj_);
        h.Value(shadowStrength_);
        h.Value(shadowMap_.Size());
        h.Value(shadowRevision_);
    }
    return h.Result();
}

}  // namespace engine
