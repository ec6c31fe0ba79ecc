#pragma once
// PixelRect: an axis-aligned rectangle in pixels, origin bottom-left, y up. Used for
// a camera's place on screen and a sprite's area of its texture.

namespace engine {

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

}  // namespace engine
