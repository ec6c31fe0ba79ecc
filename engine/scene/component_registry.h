#pragma once
// ComponentRegistry: type name -> factory, for building components named in scene
// and prefab files. Each module offers a Register...Components(registry) function;
// the app and the tests fill one registry explicitly (no static registrars).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::unique_ptr<Component> (*)();

    template <class T>
    void Register() {
        Add(T::kKindName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
    void Add(std::string name, Factory factory) { factories_[std::move(name)] = factory; }
    bool Has(std::string_view name) const { return factories_.count(std::string(name)) != 0; }
    // A new component of the named type, or null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const {
        auto it = factories_.find(std::string(name));
        return it == factories_.end() ? nullptr : it->second();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [name, f] : factories_) out.push_back(name);
        return out;
    }

  private:
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace engine
