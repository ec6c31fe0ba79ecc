#pragma once
// SingletonComponent<T>: base of the game's one-per-scene managers. Instance() finds
// the scene's T on demand, initialises it on first access, and logs a missing or a
// second instance. The cache is a Ref, so a destroyed manager reads empty and the
// next scene's manager is found.

#include <string>

#include "engine/log/log.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "game/core/init_once_component.h"

namespace game {

template <class T>
class SingletonComponent : public InitOnceComponent {
  public:
    // The current scene's T, initialised; null (with an error logged) when it has none.
    static T* Instance() {
        engine::Scene* scene = engine::Scene::Current();
        // A manager of another, still open scene is not this scene's manager.
        T* cached = _instance.Get();
        if (cached && (scene == nullptr || cached->GetScene() == scene)) return cached;
        _instance = scene ? scene->FindFirst<T>() : nullptr;
        if (T* found = _instance.Get()) {
            found->InitIfNeeded();
        } else {
            engine::Log::Error(std::string(T::kKindName) + " is nothing.");
        }
        return _instance.Get();
    }

    // The cached T when it is `scene`'s and active there, so a search of the scene would
    // find one too; null otherwise. Searches nothing.
    static T* CachedActiveIn(const engine::Scene* scene) {
        T* cached = _instance.Get();
        if (!cached || cached->GetScene() != scene || !cached->Owner().ActiveInHierarchy())
            return nullptr;
        return cached;
    }

  protected:
    void OnCreated() override {
        T* instance = Instance();
        if (instance != static_cast<T*>(this))
            engine::Log::Error(std::string(T::kKindName) + " is duplicated.");
    }

  private:
    // A cache of the scene's manager, not an owner; reads empty once it is destroyed.
    static inline engine::Ref<T> _instance;
};

}  // namespace game
