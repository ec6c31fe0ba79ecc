#pragma once
// SpriteSet: draws every sprite the game uses (hand, pointer, stars, arrow, dots, aim
// ring, buttons, icons, app icons) as PNG files under "Sprites/".

#include <vector>

#include "tools/asset_baker/bake/baked_file.h"

namespace baker {

std::vector<BakedFile> BuildSprites();

}  // namespace baker
