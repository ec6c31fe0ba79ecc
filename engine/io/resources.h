#pragma once
// Resources: loads assets by resource path from the assets root, with a cache:
// prefabs (.json; .glb models become prefabs of mesh objects), images/textures
// (.png), audio clips (.wav, .ogg). A path without an extension tries the known ones
// in a fixed order. Paths are confined to the root (see resource_path.h). A missing
// or broken resource gives null and one logged error. The game reaches it through
// scene.GetService<Resources>(); callers Instantiate the prefab templates it returns.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class Resources {
  public:
    // Builds an asset from a confined file; null after logging why.
    template <class T>
    using LoaderFn = std::function<std::shared_ptr<T>(
        Resources& resources, const std::filesystem::path& file, const std::string& resourcePath)>;
    // Fills a handle of another module's type (e.g. a render asset) from a path.
    using HandleResolver =
        std::function<bool(Resources& resources, AssetHandleBase& handle, const std::string& path)>;

    // `registry` builds the components named in prefab files; it must outlive this.
    explicit Resources(std::filesystem::path root, const ComponentRegistry* registry = nullptr);

    const std::filesystem::path& Root() const { return root_; }
    const ComponentRegistry* Registry() const { return registry_; }

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    // The prefab template at `path` (not a live object: Instantiate it).
    std::shared_ptr<SceneObject> LoadPrefab(std::string_view path) {
        return Load<SceneObject>(path);
    }

    // Adds a loader for files ending in `extension` (".json"); extensions of one type
    // are tried in the order they were added.
    template <class T>
    void AddLoader(std::string extension, LoaderFn<T> fn) {
        loaders_[typeid(T)].push_back(
            {std::move(extension),
             [fn = std::move(fn)](Resources& r, const std::filesystem::path& f,
                                  const std::string& p) -> std::shared_ptr<void> {
                 return fn(r, f, p);
             }});
    }
    void AddHandleResolver(std::string assetKind, HandleResolver resolver) {
        resolvers_[std::move(assetKind)] = std::move(resolver);
    }
    // Loads `path` into an asset field of any registered kind; false when it failed
    // (already logged) or no loader knows the handle's kind.
    bool ResolveHandle(AssetHandleBase& handle, const std::string& path);

    // The confined file for `path`, trying `extensions` when it has none of them;
    // nullopt after logging why. Used by loaders of files that are not cached.
    // `foundName` receives the resource name with the extension that matched.
    std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                  const std::vector<std::string>& extensions,
                                                  std::string* foundName = nullptr);

    void ClearCache() { cache_.clear(); }
    // Distinct assets held (one asset may be cached under several names).
    size_t CachedCount() const;

  private:
    struct Entry {
        std::string extension;
        std::function<std::shared_ptr<void>(Resources&, const std::filesystem::path&,
                                            const std::string&)>
            load;
    };
    using Key = std::pair<std::type_index, std::string>;

    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    void AddBuiltInLoaders();
    void AddMediaLoaders();  // images, sounds, models: media_loaders.cpp

    std::filesystem::path root_;
    const ComponentRegistry* registry_;
    std::map<std::type_index, std::vector<Entry>> loaders_;
    std::map<std::string, HandleResolver, std::less<>> resolvers_;
    std::map<Key, std::shared_ptr<void>> cache_;
    std::set<Key> loading_;  // catches a prefab that includes itself
};

}  // namespace engine
