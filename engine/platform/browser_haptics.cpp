#include "engine/platform/browser_haptics.h"

#include <emscripten/emscripten.h>

// A browser may lack the call, refuse it (no touch on the page yet) or throw on it.
// clang-format off
EM_JS(int, facesling_vibrate, (int milliseconds), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    try {
        return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace engine {

bool BrowserHaptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return false;
    return facesling_vibrate(milliseconds) != 0;
}

}  // namespace engine
