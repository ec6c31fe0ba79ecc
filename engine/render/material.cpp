/*
 * Keeps a material's shader name within a fixed list and its parameters in name-keyed maps. The
 * constructor settles the shader first, because the starting render queue is derived from it.
 * Later shader changes leave that queue alone. Floats and ints live in separate maps, so one name
 * can hold a value in each without conflict.
 */
#include "engine/render/material.h"

#include <fmt/format.h>

#include <array>

#include "engine/log/log.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 5> kShaders = {"Standard", "Toon", "Unlit", "Sprite", "UI"};

bool DrawsTransparentByDefault(std::string_view shader) {
    return shader == "Sprite" || shader == "UI";
}

}  // namespace

Material::Material(std::string_view shaderName) {
    if (IsKnownShader(shaderName)) {
        shader_ = std::string(shaderName);
    } else {
        Log::Warning(fmt::format("Material: unknown shader '{}', using Standard", shaderName));
    }
    // Tests shader_, not the argument, so an unknown name gets the queue of the Standard fallback:
    // "Sprite" gives 3000, while an unlisted name gives 2000.
    renderQueue_ = DrawsTransparentByDefault(shader_) ? kTransparentDefaultQueue : kOpaqueQueue;
    floats_["_Hue"] = 0.0f;
    floats_["_Sat"] = 1.0f;
    floats_["_Val"] = 1.0f;
}

bool Material::IsKnownShader(std::string_view shaderName) {
    for (auto s : kShaders)
        if (s == shaderName) return true;
    return false;
}

bool Material::SetShader(std::string_view shaderName) {
    if (!IsKnownShader(shaderName)) {
        Log::Warning(fmt::format("Material '{}': unknown shader '{}', keeping {}", name_,
                                 shaderName, shader_));
        return false;
    }
    // The queue is not derived again: a Standard material switched to "Sprite" stays at 2000 and
    // still counts as opaque until SetRenderQueue is called.
    shader_ = std::string(shaderName);
    return true;
}

void Material::SetFloat(std::string_view name, float v) {
    // The map's transparent comparator lets find take the string_view directly, so a std::string
    // is built only when a new name is inserted.
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), v);
    else
        it->second = v;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

void Material::SetInt(std::string_view name, int v) {
    auto it = ints_.find(name);
    if (it == ints_.end())
        ints_.emplace(std::string(name), v);
    else
        it->second = v;
}

int Material::GetInt(std::string_view name, int fallback) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? fallback : it->second;
}

Material::Cull Material::FaceCulling() const {
    // Reads the int map only; a "_Cull" set through SetFloat has no effect here.
    int value = GetInt(kCullProperty, static_cast<int>(Cull::Back));
    // Values other than 0 and 1 fall through to Back, so a stored 7 culls back faces just as 2
    // does.
    return value == 0 ? Cull::None : value == 1 ? Cull::Front : Cull::Back;
}

bool Material::HasInt(std::string_view name) const {
    return ints_.find(name) != ints_.end();
}

void Material::EnableKeyword(std::string_view keyword) {
    keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

}  // namespace engine
