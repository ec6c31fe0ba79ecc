#pragma once
// Sprite: an area of a texture with a pivot and a pixels-per-unit scale. Drawing it
// is the renderer's job; this only says which pixels and how large in world units.

#include <memory>
#include <string>

#include "engine/math/vec2.h"
#include "engine/render/pixel_rect.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite {
  public:
    static constexpr const char* kAssetKind = "Sprite";

    Sprite() = default;
    // A rect with zero width or height means the whole texture.
    Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect = {},
           Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    PixelRect Rect() const { return rect_; }
    Vec2 Pivot() const { return pivot_; }  // 0..1 across the rect, (0,0) = bottom-left
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    // World size of the sprite drawn at scale 1.
    Vec2 SizeInUnits() const;
    // Texture coordinates of the rect's corners (0..1).
    Vec2 UvMin() const;
    Vec2 UvMax() const;

  private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
