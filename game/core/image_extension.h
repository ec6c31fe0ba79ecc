#pragma once
// One-channel colour setters on a UI image; the other channels are kept as read.

#include "engine/ui/image.h"

namespace game {

void SetColorRed(engine::Image& image, float r);
void SetColorGreen(engine::Image& image, float g);
void SetColorBlue(engine::Image& image, float b);
void SetColorAlpha(engine::Image& image, float a);

}  // namespace game
