/*
 * Fetches asset packs on demand and writes their files below the assets root. Require answers at
 * once for a name without an index or a pack already fetched; otherwise it queues the caller and
 * starts one fetch per name. When the bytes arrive, Unpack checks them against the index and
 * writes the files, and Finish then answers everyone queued. RequireEvery runs the same path for
 * each index in the folder and merges the answers into one.
 */
#include "engine/io/fetched_asset_packs.h"

#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/resource_path.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Pack names become file names: keep them plain.
bool IsPlainName(const std::string& name) {
    // Dots, slashes and capitals are refused, so a name cannot point outside the index folder:
    // "level_2" passes, "../level" fails at its first character.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

struct PackFile {
    std::string path;
    std::size_t start = 0;
    std::size_t end = 0;
};

struct PackIndex {
    std::size_t size = 0;
    std::vector<PackFile> files;
};

std::optional<PackIndex> ReadIndex(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "its index " + file.string() + " cannot be read";
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // turns into an error. The unsigned checks also refuse negative and fractional numbers before
    // they are converted to sizes.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("size") ||
        !doc["size"].is_number_unsigned() || !doc.contains("files") || !doc["files"].is_array()) {
        why = "its index " + file.string() + " is not a pack index";
        return std::nullopt;
    }
    PackIndex index;
    index.size = doc["size"].get<std::size_t>();
    for (const auto& f : doc["files"]) {
        if (!f.is_object() || !f.contains("path") || !f["path"].is_string() ||
            !f.contains("start") || !f["start"].is_number_unsigned() || !f.contains("end") ||
            !f["end"].is_number_unsigned()) {
            why = "its index " + file.string() + " has a malformed file entry";
            return std::nullopt;
        }
        index.files.push_back({f["path"].get<std::string>(), f["start"].get<std::size_t>(),
                               f["end"].get<std::size_t>()});
    }
    return index;
}

}  // namespace

FetchedAssetPacks::FetchedAssetPacks(std::filesystem::path indexDir,
                                     std::filesystem::path assetsRoot, Fetcher fetch,
                                     FailureNotice onFailure)
    : indexDir_(std::move(indexDir)),
      assetsRoot_(std::move(assetsRoot)),
      fetch_(std::move(fetch)),
      onFailure_(std::move(onFailure)) {}

bool FetchedAssetPacks::IsFetched(const std::string& name) const {
    for (const auto& n : fetched_)
        if (n == name) return true;
    return false;
}

void FetchedAssetPacks::Require(const std::string& name, Done done) {
    std::error_code ec;
    const bool hasIndex =
        IsPlainName(name) && std::filesystem::is_regular_file(indexDir_ / (name + ".json"), ec);
    if (!hasIndex || IsFetched(name)) {
        if (done) done(true);
        return;
    }
    // Only the first request for a name creates the entry and starts a fetch; later ones just join
    // its queue. The caller is queued before fetch_ runs because the fetcher may answer
    // immediately, and Finish then erases the entry, leaving `it` invalid.
    auto [it, isFirst] = pending_.try_emplace(name);
    if (done) it->second.waiting.push_back(std::move(done));
    if (!isFirst) return;  // already on its way
    std::weak_ptr<int> life = life_;
    fetch_(name, [this, life, name](std::optional<std::vector<std::uint8_t>> bytes,
                                    const std::string& error) {
        // The weak pointer expires with this object, so it must be tested before any member is
        // touched.
        if (life.expired()) return;  // the packs went away while the bytes travelled
        std::optional<std::string> why;
        if (!bytes)
            why = error.empty() ? std::string("the download failed") : error;
        else
            why = Unpack(name, *bytes);
        if (why) {
            Log::Error("Asset pack \"" + name + "\" could not be loaded: " + *why);
            if (onFailure_)
                onFailure_("The next level could not be downloaded (" + *why +
                           "). Check the connection, then tap to retry.");
        } else {
            // Recorded before Finish, so a waiter that asks for the same pack again gets its
            // answer at once.
            fetched_.push_back(name);
            Log::Info("Asset pack \"" + name + "\" loaded");
        }
        Finish(name, !why);
    });
}

void FetchedAssetPacks::RequireEvery(Done done) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(indexDir_, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    struct Tally {
        std::size_t left = 0;
        bool isReady = true;
        Done done;
    };
    // The full count is set before the first Require, since answers may come during the loop. With
    // three packs, left goes 3, 2, 1, 0 and `done` runs only at 0; one failure makes the result
    // false but does not stop the others.
    auto tally = std::make_shared<Tally>(Tally{names.size(), true, std::move(done)});
    if (names.empty()) {
        if (tally->done) tally->done(true);
        return;
    }
    for (const auto& name : names)
        Require(name, [tally](bool isReady) {
            tally->isReady = tally->isReady && isReady;
            if (--tally->left == 0 && tally->done) tally->done(tally->isReady);
        });
}

void FetchedAssetPacks::Finish(const std::string& name, bool isReady) {
    auto it = pending_.find(name);
    if (it == pending_.end()) return;
    // The queue is moved out and the entry erased before any callback runs, so a callback may call
    // Require for this name again without disturbing the loop; after a failure that starts a new
    // fetch.
    std::vector<Done> waiting = std::move(it->second.waiting);
    pending_.erase(it);  // a failed pack is fetched again when next asked for
    for (auto& done : waiting) done(isReady);
}

std::optional<std::string> FetchedAssetPacks::Unpack(const std::string& name,
                                                     const std::vector<std::uint8_t>& bytes) const {
    std::string why;
    std::optional<PackIndex> index = ReadIndex(indexDir_ / (name + ".json"), why);
    if (!index) return why;
    if (bytes.size() != index->size)
        return "its package has " + std::to_string(bytes.size()) + " bytes, its index says " +
               std::to_string(index->size);
    // Every entry is checked before anything is written, so a bad package leaves no files.
    std::vector<std::filesystem::path> targets;
    for (const PackFile& f : index->files) {
        // `end` is exclusive: in a 100-byte package, 40 to 100 is valid and holds 60 bytes, while
        // 40 to 101 is refused. Checking start against end first keeps the length subtraction
        // below from wrapping around.
        if (f.start > f.end || f.end > bytes.size())
            return "the file " + f.path + " lies outside its package";
        std::optional<std::filesystem::path> target = ConfineToRoot(assetsRoot_, f.path, why);
        if (!target) return "the file " + f.path + " is refused: " + why;
        targets.push_back(*target);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const PackFile& f = index->files[i];
        std::error_code ec;
        // The error code is not examined here: if the folder is missing, the stream fails to open
        // and the check after the write reports it.
        std::filesystem::create_directories(targets[i].parent_path(), ec);
        std::ofstream out(targets[i], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data() + f.start),
                  static_cast<std::streamsize>(f.end - f.start));
        if (!out) return "the file " + f.path + " could not be written";
    }
    return std::nullopt;
}

}  // namespace engine
