/*
 * Looks up a surface's shine and outline share by name in a fixed table, then combines them with
 * the character's shader and the caller's colour into one material. The outline and band hints are
 * written just for the "Toon" shader.
 */
#include "tools/asset_baker/characters/style_material.h"

#include <map>

namespace baker {

namespace {

struct Finish {
    float specular;    // highlight strength
    float glossiness;  // highlight tightness (exponent)
    float outline;     // share of the character's outline width
};

Finish FinishOf(const std::string& name) {
    static const std::map<std::string, Finish> kFinishes = {
        {"Skin", {0.06f, 10.0f, 1.0f}},  {"Hair", {0.15f, 18.0f, 1.0f}},
        {"Blush", {0.04f, 8.0f, 0.0f}},  {"Lips", {0.3f, 40.0f, 1.0f}},
        {"Brows", {0.04f, 8.0f, 0.6f}},  {"EyeWhite", {0.6f, 80.0f, 1.0f}},
        {"Iris", {0.6f, 80.0f, 0.6f}},   {"Pupil", {0.7f, 90.0f, 0.0f}},
        {"Eyelid", {0.06f, 10.0f, 1.0f}}};
    auto it = kFinishes.find(name);
    // The fallback reads the Skin row with at(), which throws if that row is ever taken out of the
    // table.
    return it == kFinishes.end() ? kFinishes.at("Skin") : it->second;
}

}  // namespace

MaterialDesc StyleMaterial(const CharacterStyle& style, const std::string& name,
                           engine::Color color, MaterialUse use) {
    const Finish finish = FinishOf(name);
    MaterialDesc material;
    material.name = name;
    material.baseColor = color;
    material.shader = style.shader;
    material.hints["_Specular"] = finish.specular;
    material.hints["_Glossiness"] = finish.glossiness;
    if (style.shader == "Toon") {
        // Brows on a part, for example, get 0.6 * 0.4 = 0.24 of the style's outline width.
        const float scale = use == MaterialUse::Head ? 1.0f : 0.4f;
        material.hints["_OutlineWidth"] = style.outlineWidth * finish.outline * scale;
        material.hints["_Bands"] = 3.0f;
    }
    return material;
}

}  // namespace baker
