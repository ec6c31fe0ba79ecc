#pragma once
// FetchedAssetPacks: packs described by an index file each (INDEX_DIR/NAME.json: the
// package's size and every file's place in it, as emscripten's file packager writes
// them) whose bytes come from a fetch the platform supplies. The files are checked
// against the index and written below the assets root, so the resources read them as
// any other. A name without an index is no pack: its files came with the start.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/asset_packs.h"

namespace engine {

class FetchedAssetPacks final : public AssetPacks {
  public:
    // Hands over the pack's bytes, or nullopt and what went wrong.
    using Fetched = std::function<void(std::optional<std::vector<std::uint8_t>> bytes,
                                       const std::string& error)>;
    // Starts fetching the named pack's package; calls `fetched` once, now or later.
    using Fetcher = std::function<void(const std::string& name, Fetched fetched)>;
    // Runs after a pack failed, with a message for the player (the page shows it).
    using FailureNotice = std::function<void(const std::string& message)>;

    FetchedAssetPacks(std::filesystem::path indexDir, std::filesystem::path assetsRoot,
                      Fetcher fetch, FailureNotice onFailure = {});

    void Require(const std::string& name, Done done) override;
    // Every pack of the index folder; `done` runs once all are at hand (true) or one
    // has failed and the rest have settled (false).
    void RequireEvery(Done done);
    // Whether the named pack has been fetched and written in this run.
    bool IsFetched(const std::string& name) const;

  private:
    struct Pending {
        std::vector<Done> waiting;
    };
    void Finish(const std::string& name, bool isReady);
    // Writes the package's files; the reason when it cannot.
    std::optional<std::string> Unpack(const std::string& name,
                                      const std::vector<std::uint8_t>& bytes) const;

    std::filesystem::path indexDir_;
    std::filesystem::path assetsRoot_;
    Fetcher fetch_;
    FailureNotice onFailure_;
    std::map<std::string, Pending> pending_;
    std::vector<std::string> fetched_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // read by late fetches
};

}  // namespace engine
