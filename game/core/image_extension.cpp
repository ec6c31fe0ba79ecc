/*
 * Each setter assigns one float of the image's colour in place, storing the value as given,
 * without clamping.
 */
#include "game/core/image_extension.h"

namespace game {

void SetColorRed(engine::Image& image, float r) {
    image.color.r = r;
}
void SetColorGreen(engine::Image& image, float g) {
    image.color.g = g;
}
void SetColorBlue(engine::Image& image, float b) {
    image.color.b = b;
}
void SetColorAlpha(engine::Image& image, float a) {
    image.color.a = a;
}

}  // namespace game
