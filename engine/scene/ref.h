#pragma once
// Ref<T>: a non-owning reference to a scene object or component that reads empty
// once its target is destroyed. Store these, never raw pointers, across frames.

#include <memory>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

// Type-erased face of a Ref, used by reflection (loading, copying, remapping).
class RefBase {
  public:
    virtual ~RefBase() = default;

    Object* Target() const { return life_ && life_->alive ? target_ : nullptr; }
    bool IsEmpty() const { return Target() == nullptr; }
    explicit operator bool() const { return !IsEmpty(); }
    void Reset() {
        target_ = nullptr;
        life_.reset();
    }
    // Points at `o` if it is of the referenced type; false (and empty) otherwise.
    bool Assign(Object* o) {
        if (o == nullptr || !Accepts(o)) {
            Reset();
            return o == nullptr;
        }
        SetTarget(o);
        return true;
    }
    virtual bool Accepts(const Object* o) const = 0;
    virtual const char* ExpectedKind() const = 0;

  protected:
    virtual void SetTarget(Object* o) = 0;
    void Store(Object* o, void* typed) {
        target_ = o;
        typed_ = typed;
        life_ = o ? o->Life() : nullptr;
    }
    void* Typed() const { return life_ && life_->alive ? typed_ : nullptr; }

  private:
    Object* target_ = nullptr;
    void* typed_ = nullptr;
    std::shared_ptr<LifeSlot> life_;
};

template <class T>
class Ref final : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    Ref(T& p) { Set(&p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) {
        Set(o.Get());
    }
    Ref(const Ref& o) : RefBase() { Set(o.Get()); }
    Ref& operator=(const Ref& o) {
        Set(o.Get());
        return *this;
    }
    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }

    T* Get() const { return static_cast<T*>(Typed()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    bool Accepts(const Object* o) const override { return dynamic_cast<const T*>(o) != nullptr; }
    const char* ExpectedKind() const override { return T::kKindName; }

  protected:
    void SetTarget(Object* o) override { Set(dynamic_cast<T*>(o)); }

  private:
    void Set(T* p) {
        if (p == nullptr)
            Store(nullptr, nullptr);
        else
            Store(static_cast<Object*>(p), p);
    }
};

}  // namespace engine
