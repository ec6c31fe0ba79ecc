/*
 * Decides whether a resource name is acceptable and turns it into a real file location under a
 * root. CheckResourcePath looks at the text alone; ConfineToRoot runs it first, then asks the file
 * system where the name leads once symlinks are followed. The text check cannot see links, so the
 * second step compares the resolved location with the resolved root.
 */
#include "engine/io/resource_path.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string CheckResourcePath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path contains a NUL character";
    if (path.find('\\') != std::string_view::npos) return "the path contains a backslash (use '/')";
    if (path.front() == '/') return "the path is absolute";
    // "C:/..." is absolute on Windows; a colon has no business in an asset name.
    if (path.find(':') != std::string_view::npos) return "the path contains ':'";
    size_t start = 0;
    // The <= matters for a trailing slash: in "a/" the second round starts at 2, the size, finds
    // an empty segment and refuses it. For "a/b" start ends at 4, past the size of 3.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return "the path has an empty segment";
        if (segment == "..") return "the path contains a \"..\" segment";
        if (segment == ".") return "the path contains a \".\" segment";
        start = end + 1;
    }
    return {};
}

std::optional<fs::path> ConfineToRoot(const fs::path& root, std::string_view path,
                                      std::string& why) {
    why = CheckResourcePath(path);
    if (!why.empty()) return std::nullopt;
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec) {
        why = "the assets root " + root.string() + " does not exist";
        return std::nullopt;
    }
    // weakly_canonical accepts a tail that does not exist, while canonical above needs the root to
    // be there.
    fs::path resolved = fs::weakly_canonical(canonicalRoot / fs::path(std::string(path)), ec);
    if (ec) {
        why = "the path cannot be resolved (" + ec.message() + ")";
        return std::nullopt;
    }
    // Compare whole segments: a root "assets" must not admit "assets2/x".
    auto [rootEnd, pathAt] =
        std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), resolved.begin(), resolved.end());
    // Stopping before the root's end means the path left it; running out of path as well means it
    // names the root itself, which is refused too.
    if (rootEnd != canonicalRoot.end() || pathAt == resolved.end()) {
        why = "the path leads outside the assets root";
        return std::nullopt;
    }
    return resolved;
}

}  // namespace engine
