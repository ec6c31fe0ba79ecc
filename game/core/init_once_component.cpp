#include "game/core/init_once_component.h"

namespace game {

void InitOnceComponent::InitIfNeeded() {
    if (_isInitialized) return;
    Init();
    // Set after Init returns: a nested Instance() during Init is served by the cache.
    _isInitialized = true;
}

}  // namespace game
