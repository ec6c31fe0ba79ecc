#pragma once
// Resource paths: relative, '/'-separated names under the assets root
// ("Prefabs/Faces/abby"). These checks keep every load inside the root: absolute
// paths, ".." segments, backslashes, NULs and symlinks that lead out are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Empty when `path` is an acceptable resource path, else why it is not.
std::string CheckResourcePath(std::string_view path);

// The file `path` names under `root`, after following symlinks, or nullopt with
// `why` set when it would leave the root. The file need not exist.
std::optional<std::filesystem::path> ConfineToRoot(const std::filesystem::path& root,
                                                   std::string_view path, std::string& why);

}  // namespace engine
