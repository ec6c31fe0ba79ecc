#pragma once
// Base of everything a Ref<T> can point at: scene objects and components.
// It carries a shared life slot that reads dead the moment the object is destroyed,
// even though the memory itself is released later, at a safe point of the frame.

#include <memory>

namespace engine {

struct LifeSlot {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<LifeSlot>()) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeSlot>& Life() const { return life_; }

  protected:
    void MarkDestroyed() { life_->alive = false; }

  private:
    std::shared_ptr<LifeSlot> life_;
};

}  // namespace engine
