/*
 * Sizes the quad from its sprite and lists the serialised fields, the sprite's own before those of
 * the base Renderer.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

Vec2 SpriteRenderer::Size() const {
    return sprite_ ? sprite_->SizeInUnits() : Vec2::Zero();
}

void SpriteRenderer::Reflect(FieldVisitor& v) {
    v.Field("sprite", sprite_);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("sortingOrder", sortingOrder);
    Renderer::Reflect(v);
}

}  // namespace engine
