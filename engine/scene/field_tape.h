#pragma once
// FieldTape: records a component's reflected fields in order and plays them into
// another component of the same type. Instantiate copies components this way, so
// only serialised fields travel and runtime state starts fresh.

#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/scene/reflect.h"

namespace engine {

class FieldTape {
  public:
    using ObjectMap = std::unordered_map<const Object*, Object*>;

    void Record(class Component& source);
    // References to objects inside `remap` are pointed at their copies.
    void Play(class Component& target, const ObjectMap& remap) const;

    struct RefValue {
        Object* target = nullptr;
    };
    struct AssetValue {
        const AssetHandleBase* source = nullptr;
    };
    using Value = std::variant<bool, int, float, std::string, Vec2, Vec3, Quat, Color, RefValue,
                               AssetValue, size_t>;

  private:
    std::vector<Value> values_;
};

}  // namespace engine
