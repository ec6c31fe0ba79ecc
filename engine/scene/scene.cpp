/*
 * Owns a tree of scene objects through its root list and handles their creation, lookup, moving
 * and removal. Removal has two stages: Destroy() disables the target, runs its hooks and marks it
 * dead so that Refs read empty, while the memory moves to a dead list; CompactAndFree() or the
 * destructor releases that memory later. Registered components also sit in a flat list, where
 * removal leaves a null entry that CompactAndFree() closes up.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace {

Scene* gCurrentScene = nullptr;

// Scenes alive now, oldest first: when the current one goes, the newest survivor
// takes over, so Current() never points at a destroyed scene.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

}  // namespace

Scene::Scene() {
    LiveScenes().push_back(this);
    gCurrentScene = this;
}

Scene::~Scene() {
    DestroyAll();
    routines_.Clear();
    tweens_.CancelAll();
    deadComponents_.clear();
    deadObjects_.clear();
    // Leave the list before a successor is picked, or back() could be this scene. With A, B and C
    // alive and A current, destroying A makes C current.
    std::erase(LiveScenes(), this);
    if (gCurrentScene == this) gCurrentScene = LiveScenes().empty() ? nullptr : LiveScenes().back();
}

Scene* Scene::Current() {
    return gCurrentScene;
}

void Scene::MakeCurrent() {
    gCurrentScene = this;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    return Adopt(std::move(o), parent, false);
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> built, SceneObject* parent, bool wake) {
    SceneObject& ref = *built;
    // A parent that is null, destroyed or in another scene is not treated as an error: the object
    // becomes a root.
    if (parent && parent->scene_ == this && !parent->destroyed_) {
        built->parent_ = parent;
        parent->children_.push_back(std::move(built));
    } else {
        built->parent_ = nullptr;
        roots_.push_back(std::move(built));
    }
    ref.transform_.MarkMoved();
    RegisterHierarchy(ref);
    if (wake) Wake(ref);
    return ref;
}

void Scene::RegisterHierarchy(SceneObject& o) {
    o.scene_ = this;
    for (auto& c : o.components_) OnComponentAttached(*c, false);
    for (auto& child : o.children_) RegisterHierarchy(*child);
}

SceneObject* Scene::FindObject(std::string_view name) const {
    std::vector<const SceneObject*> stack;
    // Pushing in reverse makes the stack pop in list order, parents before children: roots A (with
    // children B and C) and D are visited A, B, C, D, and the first match wins. An inactive object
    // hides its whole subtree.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy()) continue;
        if (o->Name() == name) return const_cast<SceneObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &o) {
            std::unique_ptr<SceneObject> held = std::move(*it);
            list.erase(it);
            return held;
        }
    }
    return nullptr;
}

void Scene::Reparent(SceneObject& o, SceneObject* newParent) {
    if (o.destroyed_) return;
    if (newParent && (newParent->scene_ != this || newParent->destroyed_)) {
        Log::Warning("Reparenting \"" + o.Name() + "\" under \"" + newParent->Name() +
                     "\" refused: the new parent is not a live object of this scene.");
        return;
    }
    // Read before the move, since a new parent can change the answer and OnActiveChanged() needs
    // the old state.
    bool wasActive = o.ActiveInHierarchy();
    std::unique_ptr<SceneObject> held = Detach(o);
    if (!held) return;
    o.parent_ = newParent;
    (newParent ? newParent->children_ : roots_).push_back(std::move(held));
    o.transform_.MarkMoved();
    OnActiveChanged(o, wasActive);
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyed_ || object.scene_ != this) return;
    // Set before any hook runs, so a hook that destroys this object again returns at the check
    // above.
    object.destroyed_ = true;
    DisableHierarchy(object);
    DestroyHierarchy(object);
    if (std::unique_ptr<SceneObject> held = Detach(object)) deadObjects_.push_back(std::move(held));
}

void Scene::DestroyHierarchy(SceneObject& o) {
    // OnDestroyed may destroy siblings or other components: walk copies of the lists
    // (their memory stays until the walk ends) and skip what is already gone.
    ++iterating_;
    o.destroyed_ = true;
    std::vector<Component*> components;
    components.reserve(o.components_.size());
    for (auto& c : o.components_) components.push_back(c.get());
    for (Component* c : components) {
        if (c->destroyed_ || c->owner_ != &o) continue;
        c->destroyed_ = true;
        if (c->created_) c->OnDestroyed();
        routines_.StopAllOwnedBy(*c);
        // Refs to the component still resolve during its OnDestroyed() and read empty from here
        // on.
        c->MarkDestroyed();
        Unregister(*c);
    }
    std::vector<SceneObject*> children;
    children.reserve(o.children_.size());
    for (auto& child : o.children_) children.push_back(child.get());
    for (SceneObject* child : children)
        if (!child->destroyed_ && child->parent_ == &o) DestroyHierarchy(*child);
    o.MarkDestroyed();
    --iterating_;
}

void Scene::Destroy(Component& c) {
    if (c.destroyed_ || c.GetScene() != this) return;
    DisableComponent(c);
    c.destroyed_ = true;
    if (c.created_) c.OnDestroyed();
    routines_.StopAllOwnedBy(c);
    c.MarkDestroyed();
    Unregister(c);
    auto& list = c.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void Scene::DestroyAll() {
    while (!roots_.empty()) Destroy(*roots_.back());
}

void Scene::Unregister(Component& c) {
    // sceneIndex_ starts at 0, so for an unlisted component it could name another's entry; hence
    // the pointer check. The entry is nulled, not erased, so the other stored indexes stay right.
    if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
        components_[c.sceneIndex_] = nullptr;
        hasHoles_ = true;
    }
    if (c.firstFrameQueued_) {
        for (auto& p : pendingFirstFrames_)
            if (p == &c) p = nullptr;
        c.firstFrameQueued_ = false;
    }
}

void Scene::CompactAndFree() {
    // A destroy walk may still hold raw pointers to dead components and objects, so nothing is
    // freed until the count is back to 0.
    if (iterating_ > 0) return;
    if (hasHoles_) {
        size_t w = 0;
        for (size_t r = 0; r < components_.size(); ++r) {
            Component* c = components_[r];
            if (!c) continue;
            // Live entries slide down in order and learn their new index: [A, null, B] becomes [A,
            // B], and B's index goes from 2 to 1.
            c->sceneIndex_ = w;
            components_[w++] = c;
        }
        components_.resize(w);
        hasHoles_ = false;
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

}  // namespace engine
