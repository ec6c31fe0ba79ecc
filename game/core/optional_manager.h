#pragma once
// For managers a scene may leave out (answer lines, the tray...): the scene's
// instance when there is one, without the "is nothing." error when there is not.

#include "engine/scene/scene.h"

namespace game {

template <class T>
T* OptionalManager() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    // Asked every frame by several components: the known manager, without a scene walk.
    if (T* known = T::CachedActiveIn(scene)) return known;
    if (!scene->FindFirst<T>()) return nullptr;
    return T::Instance();
}

}  // namespace game
