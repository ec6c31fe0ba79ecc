#pragma once
// Component: a behaviour attached to a scene object. The scene calls its lifecycle
// hooks in a fixed order (created, enabled, before the first frame, every frame,
// after every frame, disabled, destroyed); components never call them on each other.

#include <memory>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class Component : public Object {
  public:
    static constexpr const char* kKindName = "Component";

    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    // The scene the owner lives in; null for components of a template.
    Scene* GetScene() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual const char* TypeName() const = 0;
    // A default-constructed component of the same concrete type.
    virtual std::unique_ptr<Component> NewEmpty() const = 0;
    virtual void Reflect(FieldVisitor& v) {}

    // Timed routines owned by this component; stopped when it is disabled or destroyed.
    RoutineHandle StartRoutine(RoutineStep step);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void BeforeFirstFrame() {}
    virtual void EveryFrame() {}
    virtual void AfterEveryFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

  private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;   // the component's own flag
    bool created_ = false;  // creation step ran
    bool live_ = false;     // OnEnabled ran and OnDisabled has not (yet)
    bool started_ = false;
    bool firstFrameQueued_ = false;
    bool destroyed_ = false;
    size_t sceneIndex_ = 0;  // position in the scene's update list
};

}  // namespace engine

// Declares the type name and factory a component needs for reflection and copies.
#define FACESLING_COMPONENT(Type)                                    \
  public:                                                            \
    static constexpr const char* kKindName = #Type;                  \
    const char* TypeName() const override {                          \
        return #Type;                                                \
    }                                                                \
    std::unique_ptr<::engine::Component> NewEmpty() const override { \
        return std::make_unique<Type>();                             \
    }                                                                \
                                                                     \
  private:

#include "engine/scene/scene_object.h"

template <class T>
T* engine::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
