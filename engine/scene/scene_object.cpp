/*
 * Implements a tree in which each object owns its children and components and holds plain pointers
 * up to its parent and scene. Attaching a component or switching an object on or off is recorded
 * here first, then reported to the scene, which runs the lifecycle callbacks. Without a scene the
 * same calls only change the tree.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    // A destroyed ancestor counts: its children are torn down one by one.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    if (scene_) scene_->OnActiveChanged(*this, was);
}

// Matches one level per path part and takes the first child with that name, without backtracking:
// for "a/b" with two children named "a", only the first is searched for "b". An empty path gives
// null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject& SceneObject::AddDetachedChild(std::string name) {
    return AdoptDetachedChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AdoptDetachedChild(std::unique_ptr<SceneObject> child) {
    // A child of a live object joins the scene (and wakes); a template just keeps it.
    if (scene_) return scene_->Adopt(std::move(child), this, true);
    child->parent_ = this;
    child->transform_.MarkMoved();
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> c, bool runLifecycle) {
    Component& ref = *c;
    // Set before the scene is told, since OnComponentAttached reads owner_.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAttached(ref, runLifecycle);
    return ref;
}

}  // namespace engine
