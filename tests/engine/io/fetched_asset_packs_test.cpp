// Packs fetched on demand: a name without an index is at hand at once, a pack is
// fetched once however often it is asked for, its files land below the assets root
// with the package's bytes, and a package that does not match its index (or does not
// arrive) writes nothing, says why, and is fetched again on the next request.
#include "engine/io/fetched_asset_packs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a literal into the raw bytes a fetch would deliver, so the offsets in an index count its
// characters: in "HAT!{}" the range 0 to 4 is "HAT!" and 4 to 6 is "{}".
Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Gives each test a folder of indexes, an empty assets root and a fetcher that only queues.
// Require() puts a name in requests_ and a callback in answers_; nothing arrives until the test
// calls Answer(), which lets it look at the state in between.
class FetchedAssetPacksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the folder, which is why it is removed before it is filled.
        base_ = fs::temp_directory_path() / ("facesling-packs-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "packs");
        fs::create_directories(base_ / "assets");
        // "hat" holds two files: "Models/hat.glb" = "HAT!" and "Prefabs/hat.json" = "{}".
        WriteIndex("hat", R"({"size": 6, "files": [
            {"path": "Models/hat.glb", "start": 0, "end": 4},
            {"path": "Prefabs/hat.json", "start": 4, "end": 6}]})");
    }
    void TearDown() override { fs::remove_all(base_); }

    void WriteIndex(const std::string& name, const std::string& json) {
        std::ofstream(base_ / "packs" / (name + ".json")) << json;
    }
    std::string ReadAsset(const std::string& path) const {
        std::ifstream in(base_ / "assets" / path, std::ios::binary);
        // The marker tells a file that was not written from one written empty, which would read as
        // "".
        if (!in) return "<missing>";
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A fetcher whose answers the test gives later, in order.
    engine::FetchedAssetPacks Packs() {
        // Both callbacks capture the fixture by this, so the packs made here must not be used
        // after the fixture is gone. A test that takes its packs as a local meets that rule.
        return engine::FetchedAssetPacks(
            base_ / "packs", base_ / "assets",
            [this](const std::string& name, engine::FetchedAssetPacks::Fetched fetched) {
                requests_.push_back(name);
                answers_.push_back(std::move(fetched));
            },
            [this](const std::string& message) { notices_.push_back(message); });
    }
    void Answer(std::optional<Bytes> bytes, const std::string& error = {}) {
        // A failed ASSERT leaves only this helper and not the calling test, but it does stop
        // front() from being used on an empty vector.
        ASSERT_FALSE(answers_.empty());
        // The callback is moved out and its slot erased before it runs. If it led to another
        // request, the push_back into answers_ could otherwise move the element being called.
        auto fetched = std::move(answers_.front());
        answers_.erase(answers_.begin());
        fetched(std::move(bytes), error);
    }

    fs::path base_;
    std::vector<std::string> requests_;
    std::vector<engine::FetchedAssetPacks::Fetched> answers_;
    std::vector<std::string> notices_;
};

TEST_F(FetchedAssetPacksTest, ANameWithoutAnIndexIsAtHandAtOnce) {
    auto packs = Packs();
    // Each name lacks an index for its own reason. "abby" has no file, "../packs/hat" would reach
    // hat.json if it were joined to the folder as a path, "Hat" differs from "hat" in case, and
    // the last is empty.
    for (const char* name : {"abby", "../packs/hat", "Hat", ""}) {
        int calls = 0;
        bool ready = false;
        // The callback may hold references to the loop's locals because it is expected to run
        // inside Require(), before they go out of scope.
        packs.Require(name, [&](bool r) {
            ++calls;
            ready = r;
        });
        EXPECT_EQ(calls, 1) << name;
        EXPECT_TRUE(ready) << name;
    }
    EXPECT_TRUE(requests_.empty());
}

TEST_F(FetchedAssetPacksTest, APackIsFetchedOnceAndItsFilesLandBelowTheRoot) {
    auto packs = Packs();
    std::vector<bool> told;
    packs.Require("hat", [&](bool r) { told.push_back(r); });
    packs.Require("hat", [&](bool r) { told.push_back(r); });
    EXPECT_TRUE(told.empty()) << "nothing is ready before the bytes arrive";
    // The second Require() came while the first fetch was still open, so it joins that fetch and
    // no second request is made.
    ASSERT_EQ(requests_, std::vector<std::string>{"hat"});

    engine::LogCapture log;
    Answer(BytesOf("HAT!{}"));
    // One answer settles both waiting callers.
    EXPECT_EQ(told, (std::vector<bool>{true, true}));
    EXPECT_EQ(ReadAsset("Models/hat.glb"), "HAT!");
    EXPECT_EQ(ReadAsset("Prefabs/hat.json"), "{}");
    EXPECT_TRUE(packs.IsFetched("hat"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Asset pack \"hat\" loaded"));

    packs.Require("hat", [&](bool r) { told.push_back(r); });
    EXPECT_EQ(told.size(), 3u) << "a fetched pack is at hand at once";
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(FetchedAssetPacksTest, APackThatCannotBeHadWritesNothingAndIsFetchedAgainLater) {
    struct Case {
        const char* what;
        std::string index;  // empty: the fixture's
        std::optional<Bytes> bytes;
        std::string error;
        const char* reason;  // part of the logged error
    };
    // Each package breaks its index in one way. In "too short", 4 bytes arrive for a size of 6. In
    // "file past the end", the size of 4 is right but the file's range ends at 9. In the case that
    // leaves the root, the first file is valid, so finding it missing later shows that all entries
    // are checked before any is written.
    const std::vector<Case> cases = {
        {"no answer", "", std::nullopt, "HTTP 404", "HTTP 404"},
        {"too short", "", BytesOf("HAT!"), "", "has 4 bytes, its index says 6"},
        {"file past the end",
         R"({"size": 4, "files": [{"path": "Models/hat.glb", "start": 2, "end": 9}]})",
         BytesOf("HAT!"), "", "lies outside its package"},
        {"a path out of the root", R"({"size": 4, "files": [
            {"path": "Models/hat.glb", "start": 0, "end": 2}, {"path": "../hat.glb", "start": 2, "end": 4}]})",
         BytesOf("HAT!"), "", "is refused"},
        {"an absolute path",
         R"({"size": 4, "files": [{"path": "/tmp/hat.glb", "start": 0, "end": 4}]})",
         BytesOf("HAT!"), "", "is refused"},
        {"not an index", R"({"size": "six"})", BytesOf("HAT!{}"), "", "is not a pack index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index is written before the packs are made, so it is in place whenever they read it.
        if (!c.index.empty()) WriteIndex("hat", c.index);
        auto packs = Packs();
        std::vector<bool> told;
        engine::LogCapture log;
        packs.Require("hat", [&](bool r) { told.push_back(r); });
        Answer(c.bytes, c.error);
        EXPECT_EQ(told, std::vector<bool>{false});
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1);
        EXPECT_EQ(ReadAsset("Models/hat.glb"), "<missing>");
        // This is where "../hat.glb" would land when joined to the assets root, so it is checked
        // apart from ReadAsset().
        EXPECT_FALSE(fs::exists(base_ / "hat.glb"));
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_NE(notices_[0].find("could not be downloaded"), std::string::npos);

        // An empty callback is allowed. This request is left unanswered, as the test needs only
        // the second entry in requests_ to see that the failure was not remembered as a result.
        packs.Require("hat", {});
        EXPECT_EQ(requests_.size(), 2u) << "asked again after a failure, fetched again";
        // The queues are emptied so that the next case's Answer() takes its own callback from the
        // front and the notice count starts at zero. SetUp() then puts back the fixture's index
        // that a case may have replaced.
        answers_.clear();
        requests_.clear();
        notices_.clear();
        SetUp();
    }
}

TEST_F(FetchedAssetPacksTest, BytesThatArriveAfterThePacksAreGoneAreDropped) {
    // The optional lets the test destroy the packs while their callback is still queued in
    // answers_. That callback then runs without its owner, so it must notice this before it writes
    // a file or tells a caller.
    std::optional<engine::FetchedAssetPacks> packs(Packs());
    bool told = false;
    packs->Require("hat", [&](bool) { told = true; });
    packs.reset();
    Answer(BytesOf("HAT!{}"));
    EXPECT_FALSE(told);
    EXPECT_EQ(ReadAsset("Models/hat.glb"), "<missing>");
}

}  // namespace

TEST_F(FetchedAssetPacksTest, EveryPackOfTheIndexIsFetchedBeforeRequireEveryIsDone) {
    WriteIndex("cap",
               R"({"size": 3, "files": [{"path": "Models/cap.glb", "start": 0, "end": 3}]})");
    auto packs = Packs();
    std::vector<bool> told;
    packs.RequireEvery([&](bool r) { told.push_back(r); });
    ASSERT_EQ(requests_.size(), 2u);
    // Nothing here fixes which pack is asked for first. Answer() serves requests in order, so the
    // bytes are chosen by the first name; the wrong ones would fail the size check, 3 against 6.
    const bool isCapFirst = requests_[0] == "cap";
    Answer(isCapFirst ? BytesOf("CAP") : BytesOf("HAT!{}"));
    EXPECT_TRUE(told.empty()) << "one pack of two is not all";
    Answer(isCapFirst ? BytesOf("HAT!{}") : BytesOf("CAP"));
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(ReadAsset("Models/cap.glb"), "CAP");
    EXPECT_EQ(ReadAsset("Models/hat.glb"), "HAT!");

    // With no index left there is nothing to wait for, so the callback is expected inside
    // RequireEvery() itself and told grows from one entry to two.
    fs::remove_all(base_ / "packs");
    fs::create_directories(base_ / "packs");
    packs.RequireEvery([&](bool r) { told.push_back(r); });
    EXPECT_EQ(told, (std::vector<bool>{true, true})) << "no packs: done at once";
}
