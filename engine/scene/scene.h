#pragma once
// Scene: owns the loaded objects, runs the frame in its fixed order, and holds the
// clock, routines, tweens, touches and the services the platform plugs in.
// Frame: input -> pending BeforeFirstFrames -> EveryFrames -> routines -> tweens ->
// AfterEveryFrames -> render -> pending scene load.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input/touch_input.h"
#include "engine/log/assert.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/time/game_clock.h"
#include "engine/time/routine_runner.h"
#include "engine/time/tween_manager.h"

namespace engine {

class Scene {
  public:
    // Builds the named scene's root objects as detached hierarchies, or returns
    // nullopt (after logging why) when the scene cannot be built.
    using BuiltRoots = std::vector<std::unique_ptr<SceneObject>>;
    using SceneBuilder = std::function<std::optional<BuiltRoots>(std::string_view name)>;
    using FrameHook = std::function<void(Scene& scene)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the app is playing; one-per-scene managers are looked up here. A new
    // scene becomes current; when the current one is destroyed the newest live one is.
    static Scene* Current();
    void MakeCurrent();

    // --- objects -------------------------------------------------------------
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies `original` (a template or a live object) with its whole hierarchy under
    // `parent`, remapping references inside the copy, then wakes the copy.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Adopts a built detached hierarchy as a new root (or child); with `wake` its
    // creation steps and enables run at once.
    SceneObject& Adopt(std::unique_ptr<SceneObject> built, SceneObject* parent = nullptr,
                       bool wake = true);
    // Immediate: callbacks run, refs read empty, memory is freed at a safe point.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyAll();

    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t i) const {
        FACESLING_ASSERT(i < roots_.size(), "Scene::Root: index past RootCount()");
        return *roots_[i];
    }
    SceneObject* FindObject(std::string_view name) const;

    // First active component of type T, depth-first in scene order.
    template <class T>
    T* FindFirst() const {
        for (auto& root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (auto& root : roots_) root->GetComponentsInChildren<T>(out, false);
        return out;
    }

    // --- frame ---------------------------------------------------------------
    void Step(float realSeconds);
    GameClock& Clock() { return clock_; }
    const GameClock& Clock() const { return clock_; }
    RoutineRunner& Routines() { return routines_; }
    TweenManager& Tweens() { return tweens_; }
    TouchInput& Touches() { return touches_; }
    void SetInputHook(FrameHook hook) { inputHook_ = std::move(hook); }
    void SetRenderHook(FrameHook hook) { renderHook_ = std::move(hook); }

    // --- loading -------------------------------------------------------------
    void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    // Replaces every object with the named scene now; false (and a logged error)
    // when the builder does not know it, in which case the old objects stay.
    bool LoadScene(std::string_view name);
    // Requested now, applied at the end of the frame; `onFinished` runs after it is
    // applied or has failed, told which, so a caller waiting on it is never left hanging.
    void LoadSceneAsync(std::string_view name, std::function<void(bool loaded)> onFinished = {});
    const std::string& LoadedSceneName() const { return loadedName_; }
    bool HasPendingLoad() const { return !pendingLoad_.empty(); }

    // --- services (non-owning; the platform keeps them alive) -----------------
    template <class S>
    void SetService(S* service) {
        services_[std::type_index(typeid(S))] = service;
    }
    template <class S>
    S* GetService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // --- lifecycle plumbing used by SceneObject and Component -----------------
    void OnComponentAttached(Component& c, bool runLifecycle);
    void OnActiveChanged(SceneObject& object, bool wasActive);
    void OnEnabledChanged(Component& c, bool wasLive);
    void Reparent(SceneObject& object, SceneObject* newParent);
    // Runs creation steps and enables of a freshly built hierarchy, parent first.
    void Wake(SceneObject& root);

  private:
    void RegisterHierarchy(SceneObject& o);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DisableHierarchy(SceneObject& o);
    void EnableHierarchy(SceneObject& o);
    void DestroyHierarchy(SceneObject& o);
    void Unregister(Component& c);
    void RunPendingFirstFrames();
    void RunEveryFrame();
    void RunAfterEveryFrame();
    void CompactAndFree();
    std::unique_ptr<SceneObject> Detach(SceneObject& o);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    std::vector<Component*> pendingFirstFrames_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    int iterating_ = 0;  // > 0 while a component list is being walked
    bool hasHoles_ = false;

    GameClock clock_;
    RoutineRunner routines_;
    TweenManager tweens_;
    TouchInput touches_;
    FrameHook inputHook_;
    FrameHook renderHook_;
    SceneBuilder builder_;
    std::string loadedName_;
    std::string pendingLoad_;
    std::function<void(bool)> pendingLoadDone_;
    std::unordered_map<std::type_index, void*> services_;
};

}  // namespace engine
