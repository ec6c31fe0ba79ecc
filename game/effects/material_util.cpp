/*
 * Makes an object's materials blend at half opacity and turns off its renderers' shadows. The
 * object form collects renderers and passes each to the renderer form, which changes the materials
 * one by one. The changes are made in place and the old settings are not kept, so nothing here can
 * undo them.
 */
#include "game/effects/material_util.h"

#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace game {

namespace {

constexpr float kTransparentMode = 2.0f;  // the lit shader's "fade" mode
// Together the two factors give source * alpha + background * (1 - alpha), an even mix at alpha
// 0.5.
constexpr int kBlendSrcAlpha = 5;
constexpr int kBlendOneMinusSrcAlpha = 10;
constexpr float kTransparentAlpha = 0.5f;

}  // namespace

void MaterialUtil::ChangeMaterialTransparent(engine::SceneObject& target) {
    if (auto* own = target.GetComponent<engine::Renderer>()) ChangeMaterialTransparent(*own);
    // Includes the object's own renderer again; treating it twice changes nothing.
    std::vector<engine::Renderer*> renderers;
    target.GetComponentsInChildren<engine::Renderer>(renderers, false);
    for (engine::Renderer* r : renderers) ChangeMaterialTransparent(*r);
}

void MaterialUtil::ChangeMaterialTransparent(engine::Renderer& target) {
    target.SetCastShadows(false);
    target.SetReceiveShadows(false);
    for (const auto& material : target.GetMaterials())
        if (material) CreateTransparentMaterial(*material);
}

engine::Material& MaterialUtil::CreateTransparentMaterial(engine::Material& material) {
    material.SetShader("Standard");
    material.SetFloat("_Mode", kTransparentMode);
    material.SetInt("_SrcBlend", kBlendSrcAlpha);
    material.SetInt("_DstBlend", kBlendOneMinusSrcAlpha);
    // With depth writes on, a see-through surface would hide things drawn behind it later.
    material.SetInt("_ZWrite", 0);
    material.DisableKeyword("_ALPHATEST_ON");
    // The keywords on either side are switched off so that alpha blending is the only one of the
    // three left on.
    material.EnableKeyword("_ALPHABLEND_ON");
    material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material.SetRenderQueue(engine::Material::kTransparentDefaultQueue);
    // Red, green and blue are kept. Alpha is set rather than multiplied, so a second pass does not
    // fade the material further.
    engine::Color c = material.MainColor();
    c.a = kTransparentAlpha;
    material.SetMainColor(c);
    return material;
}

}  // namespace game
