#pragma once
// GameSceneLoader: loads the game scene for the saved level once that level's
// character is at hand. The browser build fetches some characters' models only when
// their level comes (see engine/io/asset_packs.h); elsewhere the load is asked for at
// once, as a plain LoadSceneAsync.

#include <string>

#include "engine/scene/component.h"

namespace game {

struct GameSceneLoader {
    // Asked for by `requester`; nothing happens when it is gone by the time the
    // character arrives, or when the character could not be had (already reported).
    static void LoadForSavedLevel(engine::Component& requester, const std::string& sceneName);
};

}  // namespace game
