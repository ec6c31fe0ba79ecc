#pragma once
// SceneObject: a named node of the scene with an active flag, a render layer, one
// transform, ordered components and owned children. Objects that belong to no scene
// are templates (prefabs): they never receive lifecycle calls until instantiated.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/assert.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject final : public Object {
  public:
    static constexpr const char* kKindName = "SceneObject";

    // A detached object (template); scenes make theirs through Scene::CreateObject.
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t i) const {
        FACESLING_ASSERT(i < children_.size(), "SceneObject::Child: index past ChildCount()");
        return *children_[i];
    }
    // Finds a descendant by a "/"-separated path of names.
    SceneObject* FindChild(std::string_view path) const;

    // Adds a child template object (for building templates in code or from files).
    SceneObject& AddDetachedChild(std::string name);
    SceneObject& AdoptDetachedChild(std::unique_ptr<SceneObject> child);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), true);
        return ref;
    }
    // Attaches a built component; with `runLifecycle` it is woken as if just added.
    Component& AttachComponent(std::unique_ptr<Component> c, bool runLifecycle);

    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t i) const {
        FACESLING_ASSERT(i < components_.size(),
                         "SceneObject::ComponentAt: index past ComponentCount()");
        return *components_[i];
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

  private:
    friend class Scene;
    friend class Transform;

    std::string name_;
    bool activeSelf_ = true;
    int layer_ = 0;
    Transform transform_;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    bool destroyed_ = false;
};

}  // namespace engine
