#pragma once
// Shared set-up for the game's tests: a fresh in-memory preference store made
// active for the test's lifetime, and a way to build scenes from code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/memory_preference_store.h"
#include "engine/scene/scene.h"

namespace game_test {

// Makes a fresh memory store the active one; restores the previous on destruction.
class ScopedPrefs {
  public:
    ScopedPrefs() : previous_(&engine::PreferenceStore::Active()) {
        engine::PreferenceStore::SetActive(&store_);
    }
    ~ScopedPrefs() { engine::PreferenceStore::SetActive(previous_); }
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    engine::MemoryPreferenceStore& Store() { return store_; }

  private:
    engine::MemoryPreferenceStore store_;
    engine::PreferenceStore* previous_;
};

// A scene builder serving one scene name from a function that fills a root object.
inline engine::Scene::SceneBuilder BuilderFor(std::string name,
                                              std::function<void(engine::SceneObject&)> fill) {
    return [name = std::move(name), fill = std::move(fill)](
               std::string_view requested) -> std::optional<engine::Scene::BuiltRoots> {
        if (requested != name) return std::nullopt;
        auto root = std::make_unique<engine::SceneObject>("Managers");
        fill(*root);
        engine::Scene::BuiltRoots roots;
        roots.push_back(std::move(root));
        return roots;
    };
}

}  // namespace game_test
