#pragma once
// RenderAsset<T>: an asset field of a render component (mesh, material, texture,
// sprite) held as a shared pointer plus the resource path it came from. Resolving
// paths to loaded assets is left to the resource loader, which calls Set().

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/reflect.h"

namespace engine {

template <class T>
class RenderAsset final : public AssetHandleBase {
  public:
    RenderAsset() = default;
    RenderAsset(std::shared_ptr<T> asset, std::string path = {}) {
        Set(std::move(asset), std::move(path));
    }

    const char* AssetKind() const override { return T::kAssetKind; }
    void CopyFrom(const AssetHandleBase& other) override {
        if (auto* same = dynamic_cast<const RenderAsset<T>*>(&other)) {
            asset_ = same->asset_;
            path_ = same->path_;
        }
    }

    const std::shared_ptr<T>& Get() const { return asset_; }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    // A new asset replaces the path too: the old path named the old asset.
    void Set(std::shared_ptr<T> asset, std::string path = {}) {
        asset_ = std::move(asset);
        path_ = std::move(path);
    }
    // For loaders that read the path first and resolve it later.
    void SetPath(std::string path) { path_ = std::move(path); }

  private:
    std::shared_ptr<T> asset_;
};

}  // namespace engine
