// Scene: lifecycle dispatch (creation, enable, disable) and the frame loop.
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace engine {

void Scene::OnComponentAttached(Component& c, bool runLifecycle) {
    // The index is the slot that the push_back below fills. A component attached under an inactive
    // object is listed too, so it keeps its place in creation order until EnableHierarchy wakes
    // it.
    c.sceneIndex_ = components_.size();
    components_.push_back(&c);
    if (!runLifecycle || !c.owner_->ActiveInHierarchy()) return;
    WakeComponent(c);
    EnableComponent(c);
}

// Compares the effective state, not the object's own flag: switching an object on under an
// inactive parent gives false before and after, so no callbacks run yet.
void Scene::OnActiveChanged(SceneObject& object, bool wasActive) {
    bool now = object.ActiveInHierarchy();
    if (now == wasActive) return;
    if (now)
        EnableHierarchy(object);
    else
        DisableHierarchy(object);
}

void Scene::OnEnabledChanged(Component& c, bool wasLive) {
    if (c.enabled_) {
        if (!c.owner_->ActiveInHierarchy()) return;
        WakeComponent(c);
        EnableComponent(c);
    } else if (wasLive) {
        DisableComponent(c);
    }
}

void Scene::Wake(SceneObject& root) {
    EnableHierarchy(root);
}

// Runs OnCreated once in the component's life. The flag is set before the call, so a callback that
// toggles its own component does not run it again.
void Scene::WakeComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    c.OnCreated();
}

void Scene::EnableComponent(Component& c) {
    // OnCreated may have disabled, deactivated or destroyed the component just before this, so
    // each condition is tested afresh.
    if (c.live_ || c.destroyed_ || !c.enabled_ || !c.owner_->ActiveInHierarchy()) return;
    c.live_ = true;
    c.OnEnabled();
    // OnEnabled may have switched the component off again; it is queued even so, and
    // RunPendingFirstFrames drops it if it is still not live.
    if (!c.started_ && !c.firstFrameQueued_ && !c.destroyed_) {
        c.firstFrameQueued_ = true;
        pendingFirstFrames_.push_back(&c);
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    routines_.StopAllOwnedBy(c);
    c.OnDisabled();
}

namespace {

// Callbacks may add, destroy or move components and children while a hierarchy is
// walked, so walks go over a copy of the lists and skip whatever has left. Memory of
// destroyed entries is only freed once no walk is running.
std::vector<Component*> ComponentsOf(const SceneObject& o) {
    std::vector<Component*> out;
    out.reserve(o.ComponentCount());
    for (size_t i = 0; i < o.ComponentCount(); ++i) out.push_back(&o.ComponentAt(i));
    return out;
}

std::vector<SceneObject*> ChildrenOf(const SceneObject& o) {
    std::vector<SceneObject*> out;
    out.reserve(o.ChildCount());
    for (size_t i = 0; i < o.ChildCount(); ++i) out.push_back(&o.Child(i));
    return out;
}

}  // namespace

void Scene::EnableHierarchy(SceneObject& o) {
    ++iterating_;
    for (Component* c : ComponentsOf(o)) {
        // When a callback deactivates the object, a nested DisableHierarchy has already disabled
        // its live components, so the remaining ones must not be enabled now.
        if (!o.ActiveInHierarchy()) break;
        if (c->destroyed_ || c->owner_ != &o) continue;
        WakeComponent(*c);
        EnableComponent(*c);
    }
    for (SceneObject* child : ChildrenOf(o)) {
        if (!o.ActiveInHierarchy()) break;
        if (child->destroyed_ || child->parent_ != &o) continue;
        if (child->activeSelf_) EnableHierarchy(*child);
    }
    --iterating_;
}

void Scene::DisableHierarchy(SceneObject& o) {
    ++iterating_;
    for (Component* c : ComponentsOf(o))
        if (c->owner_ == &o) DisableComponent(*c);
    for (SceneObject* child : ChildrenOf(o))
        if (child->parent_ == &o) DisableHierarchy(*child);
    --iterating_;
}

void Scene::RunPendingFirstFrames() {
    ++iterating_;
    // BeforeFirstFrames may enable more components; they join this same pass.
    for (size_t i = 0; i < pendingFirstFrames_.size(); ++i) {
        Component* c = pendingFirstFrames_[i];
        if (!c) continue;
        // Flag and slot are cleared before the checks: a component that is disabled at its turn
        // leaves the queue unstarted, and its next enable queues it again.
        c->firstFrameQueued_ = false;
        pendingFirstFrames_[i] = nullptr;
        if (c->started_ || c->destroyed_ || !c->live_) continue;
        c->started_ = true;
        c->BeforeFirstFrame();
    }
    pendingFirstFrames_.clear();
    --iterating_;
}

void Scene::RunEveryFrame() {
    ++iterating_;
    // Walks by index and reads the size each time, since callbacks may attach components and
    // reallocate the vector. A component added here is reached but skipped: started_ is set in
    // RunPendingFirstFrames, so its first EveryFrame comes next frame at the earliest.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->live_) c->EveryFrame();
    }
    --iterating_;
}

void Scene::RunAfterEveryFrame() {
    ++iterating_;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->live_) c->AfterEveryFrame();
    }
    --iterating_;
}

void Scene::Step(float realSeconds) {
    clock_.Advance(realSeconds);
    if (inputHook_) inputHook_(*this);
    RunPendingFirstFrames();
    RunEveryFrame();
    routines_.RunDue(clock_.time);
    tweens_.Step(clock_.deltaTime);
    RunAfterEveryFrame();
    if (renderHook_) renderHook_(*this);
    if (!pendingLoad_.empty()) {
        // The request is taken out of the members before loading, so a LoadSceneAsync call made
        // during the load or by `done` is kept for the next Step.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        auto done = std::move(pendingLoadDone_);
        pendingLoadDone_ = nullptr;
        const bool loaded = LoadScene(name);
        if (done) done(loaded);
    }
    CompactAndFree();
}

bool Scene::LoadScene(std::string_view name) {
    if (!builder_) {
        Log::Error("Scene \"" + std::string(name) +
                   "\" cannot be loaded: no scene builder is set.");
        return false;
    }
    std::optional<BuiltRoots> roots = builder_(name);
    if (!roots) {
        Log::Error("Scene \"" + std::string(name) +
                   "\" could not be loaded; the current scene stays.");
        return false;
    }
    DestroyAll();
    routines_.Clear();
    tweens_.CancelAll();
    touches_.ClearTouches();
    loadedName_ = std::string(name);
    std::vector<SceneObject*> adopted;
    adopted.reserve(roots->size());
    // The roots all join the scene before the first one wakes, so OnCreated in one root can find
    // objects of a later one. Waking a root may also destroy another, hence the check below.
    for (auto& root : *roots) adopted.push_back(&Adopt(std::move(root), nullptr, false));
    for (SceneObject* root : adopted)
        if (root->IsAlive()) Wake(*root);
    return true;
}

void Scene::LoadSceneAsync(std::string_view name, std::function<void(bool)> onFinished) {
    pendingLoad_ = std::string(name);
    pendingLoadDone_ = std::move(onFinished);
}

}  // namespace engine
