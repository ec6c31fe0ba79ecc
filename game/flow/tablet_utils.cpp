/*
 * Sorts a screen by height over width into tablet, classic or neither. Both queries go through one
 * shared check, so whichever runs first fixes the answer for both.
 */
#include "game/flow/tablet_utils.h"

#include "engine/scene/scene.h"

namespace game {

bool TabletUtils::CheckTablet(engine::ScreenSize screen) {
    CheckAspectRatio(screen);
    return _isTablet;
}

bool TabletUtils::CheckClassic(engine::ScreenSize screen) {
    CheckAspectRatio(screen);
    return _isClassic;
}

TabletUtils* TabletUtils::Of(const engine::Scene* scene) {
    return scene ? scene->GetService<TabletUtils>() : nullptr;
}

// A zero-width screen gives an infinite or undefined ratio, which counts as neither.
void TabletUtils::CheckAspectRatio(engine::ScreenSize screen) {
    if (_isChecked) return;
    _isChecked = true;
    float ratio = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    // A 1536x2048 screen gives 1.33, a tablet; 1080x1920 gives 1.78, classic; 1080x2400 gives
    // 2.22, neither.
    _isTablet = ratio <= TABLET_ASPECT_THRESHOLD;
    _isClassic = !_isTablet && ratio <= CLASSIC_ASPECT_THRESHOLD;
}

}  // namespace game
