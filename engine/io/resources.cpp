/*
 * Turns a resource name and a type into a shared asset, reading a file at most once while its
 * result stays cached. LoadErased looks in the cache, asks FindFile for a confined file, picks the
 * loader by extension and stores the result. Loaders receive this object and may load further
 * resources, so loading_ tracks the loads in progress to stop cycles and long chains. Failures are
 * logged and give null or nullopt.
 */
#include "engine/io/resources.h"

#include <system_error>

#include "engine/io/asset.h"
#include "engine/io/file/file_limits.h"
#include "engine/io/resource_path.h"
#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool HasExtension(std::string_view path, const std::string& extension) {
    // Strictly longer: a bare ".png" does not count as a name with that extension. Case matters.
    return path.size() > extension.size() &&
           path.substr(path.size() - extension.size()) == extension;
}

std::string JoinExtensions(const std::vector<std::string>& extensions) {
    std::string out;
    for (auto& e : extensions) out += (out.empty() ? "" : ", ") + e;
    return out;
}

}  // namespace

// Built-in loaders go in first, so their extensions are tried before those added later for the
// same type.
Resources::Resources(fs::path root, const ComponentRegistry* registry)
    : root_(std::move(root)), registry_(registry) {
    AddBuiltInLoaders();
}

std::optional<fs::path> Resources::FindFile(std::string_view path,
                                            const std::vector<std::string>& extensions,
                                            std::string* foundName) {
    std::string why = CheckResourcePath(path);
    if (!why.empty()) {
        // The path may hold a NUL; show it escaped rather than cut short.
        std::string shown;
        for (char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        Log::Error("Resource path \"" + shown + "\" refused: " + why + ".");
        return std::nullopt;
    }
    // A name that already ends in a known extension is tried as it stands. Otherwise each
    // extension is appended in order, so "Sprites/bar" with .png becomes "Sprites/bar.png", and a
    // name with an unknown ending gets one appended too.
    std::vector<std::string> candidates;
    for (auto& e : extensions)
        if (HasExtension(path, e)) candidates.push_back(std::string(path));
    if (candidates.empty())
        for (auto& e : extensions) candidates.push_back(std::string(path) + e);
    for (const std::string& candidate : candidates) {
        std::optional<fs::path> file = ConfineToRoot(root_, candidate, why);
        // A refusal ends the search at once; only a missing file moves on to the next candidate.
        if (!file) {
            Log::Error("Resource path \"" + candidate + "\" refused: " + why + ".");
            return std::nullopt;
        }
        std::error_code ec;
        if (fs::is_regular_file(*file, ec)) {
            if (foundName) *foundName = candidate;
            return file;
        }
    }
    Log::Error("Resource \"" + std::string(path) + "\" not found under " + root_.string() +
               " (tried " + JoinExtensions(extensions) + ").");
    return std::nullopt;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    // The type is part of the key, which is what makes the static cast in Load valid: an entry is
    // found again only under the type it was loaded for.
    Key key{type, std::string(path)};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loaders = loaders_.find(type);
    if (loaders == loaders_.end() || loaders->second.empty()) {
        Log::Error("Resource \"" + std::string(path) + "\" cannot be loaded: no loader for " +
                   type.name() + ".");
        return nullptr;
    }
    std::vector<std::string> extensions;
    for (auto& entry : loaders->second) extensions.push_back(entry.extension);
    std::string foundName;
    std::optional<fs::path> file = FindFile(path, extensions, &foundName);
    if (!file) return nullptr;
    // "Sprites/bar" and "Sprites/bar.png" are one asset.
    Key foundKey{type, foundName};
    if (auto it = cache_.find(foundKey); it != cache_.end()) {
        // Remember the shorter name too, so the next request for it skips the file search.
        cache_[key] = it->second;
        return it->second;
    }
    const Entry* chosen = &loaders->second.front();
    for (auto& entry : loaders->second) {
        if (HasExtension(foundName, entry.extension)) {
            chosen = &entry;
            break;
        }
    }
    // The test uses the found name, so a file that asks for itself without its extension is still
    // caught.
    if (loading_.count(foundKey)) {
        Log::Error("Resource \"" + foundName + "\" includes itself; not loaded.");
        return nullptr;
    }
    // A chain of files each pulling in the next would otherwise recurse until the
    // stack runs out.
    if (static_cast<int>(loading_.size()) >= file_limits::kMaxLoadDepth) {
        Log::Error("Resource \"" + foundName + "\" not loaded: resources nest deeper than " +
                   std::to_string(file_limits::kMaxLoadDepth) + " files.");
        return nullptr;
    }
    // The entry must stay in place while the loader runs, as nested loads check it, and must go
    // afterwards even when the result is null.
    loading_.insert(foundKey);
    std::shared_ptr<void> value = chosen->load(*this, *file, foundName);
    loading_.erase(foundKey);
    // A null result is not cached, so a later call tries the file again.
    if (value) cache_[key] = cache_[foundKey] = value;
    return value;
}

size_t Resources::CachedCount() const {
    std::set<const void*> distinct;
    // Counts by address: an asset cached as "Sprites/bar" and "Sprites/bar.png" is two entries but
    // counts once.
    for (auto& [key, value] : cache_) distinct.insert(value.get());
    return distinct.size();
}

bool Resources::ResolveHandle(AssetHandleBase& handle, const std::string& path) {
    // A handle that can resolve itself takes precedence over a resolver registered for its kind.
    if (auto* resolvable = dynamic_cast<ResolvableAsset*>(&handle))
        return resolvable->ResolveWith(*this, path);
    auto it = resolvers_.find(handle.AssetKind());
    if (it == resolvers_.end()) {
        Log::Error("Resource \"" + path + "\" cannot fill a " + handle.AssetKind() +
                   " field: no loader for that kind.");
        return false;
    }
    return it->second(*this, handle, path);
}

}  // namespace engine
