#pragma once
// Pictures the game keeps, in a browser: handed to the page, which offers them through
// the browser's share sheet where it can share files, else as a download. Only built
// by emscripten; the page's shell decides how each is offered.

#include <string>

#include "engine/platform/frame_pictures.h"

namespace engine::web {

PictureOutcome OfferPicture(const std::string& name, const PixelImage& image);

}  // namespace engine::web
