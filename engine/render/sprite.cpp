/*
 * Converts a sprite's pixel rect into world size and texture coordinates, with fallbacks applied
 * in the constructor for an empty rect or a scale that is not positive.
 */
#include "engine/render/sprite.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {
    if ((rect_.width <= 0.0f || rect_.height <= 0.0f) && texture_) {
        rect_ = {0.0f, 0.0f, static_cast<float>(texture_->Width()),
                 static_cast<float>(texture_->Height())};
    }
}

// A 200x50 pixel rect at 100 pixels per unit measures 2 x 0.5 units.
Vec2 Sprite::SizeInUnits() const {
    return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
}

Vec2 Sprite::UvMin() const {
    if (!texture_ || !texture_->IsValid()) return {0, 0};
    return {rect_.x / texture_->Width(), rect_.y / texture_->Height()};
}

// Without a valid texture the corners are (0,0) and (1,1), which also avoids dividing by zero.
Vec2 Sprite::UvMax() const {
    if (!texture_ || !texture_->IsValid()) return {1, 1};
    return {(rect_.x + rect_.width) / texture_->Width(),
            (rect_.y + rect_.height) / texture_->Height()};
}

}  // namespace engine
