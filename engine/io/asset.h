#pragma once
// Asset<T>: a component field naming a resource by path (a prefab, an image, ...),
// holding the loaded value once the resources resolved it. Copies share the value.
// Loading is the Resources service's job; see resources.h.

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/reflect.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Resources;

// The kind name written next to asset errors; prefabs are templates of objects.
template <class T>
struct AssetKindOf {
    static constexpr const char* kName = T::kAssetKind;
};
template <>
struct AssetKindOf<SceneObject> {
    static constexpr const char* kName = "Prefab";
};

// Handles the resources can resolve without knowing their concrete type.
class ResolvableAsset : public AssetHandleBase {
  public:
    // Loads `path` through `resources`; false (logged there) leaves the handle empty
    // but keeps the path, so a dump still shows what was asked for.
    virtual bool ResolveWith(Resources& resources, std::string path) = 0;
};

template <class T>
class Asset final : public ResolvableAsset {
  public:
    Asset() = default;
    Asset(std::shared_ptr<T> value, std::string path = {}) {
        Set(std::move(value), std::move(path));
    }
    Asset(const Asset& o) : ResolvableAsset() { CopyFrom(o); }
    Asset& operator=(const Asset& o) {
        CopyFrom(o);
        return *this;
    }

    const char* AssetKind() const override { return AssetKindOf<T>::kName; }
    void CopyFrom(const AssetHandleBase& other) override {
        if (auto* same = dynamic_cast<const Asset<T>*>(&other)) {
            value_ = same->value_;
            path_ = same->path_;
        }
    }
    bool ResolveWith(Resources& resources, std::string path) override;

    const std::shared_ptr<T>& Get() const { return value_; }
    T* operator->() const { return value_.get(); }
    T& operator*() const { return *value_; }
    explicit operator bool() const { return value_ != nullptr; }
    void Set(std::shared_ptr<T> value, std::string path = {}) {
        value_ = std::move(value);
        path_ = std::move(path);
    }

  private:
    std::shared_ptr<T> value_;
};

}  // namespace engine

#include "engine/io/resources.h"

template <class T>
bool engine::Asset<T>::ResolveWith(Resources& resources, std::string path) {
    value_ = resources.Load<T>(path);
    path_ = std::move(path);
    return value_ != nullptr;
}
