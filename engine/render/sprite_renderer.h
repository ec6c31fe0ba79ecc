#pragma once
// SpriteRenderer: draws a sprite as a quad in the object's xy plane, tinted by a
// colour, with the renderer's material (default shader "Sprite").

#include <memory>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    FACESLING_COMPONENT(SpriteRenderer)

  public:
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // among transparent sprites at the same depth, higher draws later

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_.Get(); }
    void SetSprite(std::shared_ptr<Sprite> sprite, std::string path = {}) {
        sprite_.Set(std::move(sprite), std::move(path));
    }
    // Local-space size of the quad (zero without a sprite).
    Vec2 Size() const;

    const char* DefaultShader() const override { return "Sprite"; }
    void Reflect(FieldVisitor& v) override;

  private:
    RenderAsset<Sprite> sprite_;
};

}  // namespace engine
