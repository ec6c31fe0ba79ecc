#pragma once
// Material: which shader draws a surface (by name) and the values it reads: main
// colour, main texture with offset and scale, named float and int parameters,
// keywords and the render queue. A plain value: copying makes an independent copy.
// Compiling shaders and binding values is the GPU side's job.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
  public:
    static constexpr const char* kAssetKind = "Material";
    // Queues below this are opaque (drawn front to back), the rest transparent.
    static constexpr int kTransparentQueue = 2500;
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentDefaultQueue = 3000;

    // An unknown shader name falls back to "Standard" with a logged warning. Every
    // material starts with "_Hue" 0, "_Sat" 1, "_Val" 1: the lit shaders' neutral HSV shift.
    explicit Material(std::string_view shaderName = "Standard");

    // "Standard", "Toon", "Unlit", "Sprite", "UI".
    static bool IsKnownShader(std::string_view shaderName);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::string& ShaderName() const { return shader_; }
    // False (logged, shader kept) for an unknown name. Keeps parameters and queue.
    bool SetShader(std::string_view shaderName);

    Color MainColor() const { return mainColor_; }
    void SetMainColor(Color c) { mainColor_ = c; }
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
    // UV offset added when sampling the main texture (scrolls the texture).
    Vec2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vec2 o) { mainTextureOffset_ = o; }
    Vec2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vec2 s) { mainTextureScale_ = s; }

    // Named parameters. Reading an unset name gives `fallback`.
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v);
    int GetInt(std::string_view name, int fallback = 0) const;
    bool HasInt(std::string_view name) const;
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, int, std::less<>>& Ints() const { return ints_; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

    // Which faces of a mesh are skipped: "_Cull" 0 none (double-sided), 1 front, 2 back
    // (the default, as for a glTF material that is not double-sided).
    enum class Cull { None = 0, Front = 1, Back = 2 };
    static constexpr const char* kCullProperty = "_Cull";
    Cull FaceCulling() const;

    // Opaque shaders start at 2000, "Sprite" and "UI" at 3000.
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool IsTransparent() const { return renderQueue_ >= kTransparentQueue; }

  private:
    std::string name_;
    std::string shader_ = "Standard";
    Color mainColor_ = Color::White();
    std::shared_ptr<Texture> mainTexture_;  // shared: textures are not copied with materials
    Vec2 mainTextureOffset_{};
    Vec2 mainTextureScale_{1.0f, 1.0f};
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = kOpaqueQueue;
};

}  // namespace engine
