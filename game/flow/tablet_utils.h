#pragma once
// TabletUtils: classifies the screen's shape by its height-to-width ratio, once, and
// keeps the answer for as long as it lives. The app keeps one for the whole run as a
// scene service; moving UI for the shape is left to TabletUiArranger.

#include "engine/input/touch_input.h"

namespace engine {
class Scene;
}

namespace game {

class TabletUtils {
  public:
    // Whether the screen counts as a tablet (ratio up to 1.5).
    bool CheckTablet(engine::ScreenSize screen);
    // Whether the screen counts as a classic phone (ratio above 1.5 up to 1.8).
    bool CheckClassic(engine::ScreenSize screen);
    bool IsChecked() const { return _isChecked; }

    // The run-wide classification the app put on the scene, or null when it set none.
    static TabletUtils* Of(const engine::Scene* scene);

  private:
    void CheckAspectRatio(engine::ScreenSize screen);

    static constexpr float TABLET_ASPECT_THRESHOLD = 1.5f;
    static constexpr float CLASSIC_ASPECT_THRESHOLD = 1.8f;

    bool _isTablet = false;
    bool _isClassic = false;
    bool _isChecked = false;  // the first query decides; later screen changes are ignored
};

}  // namespace game
