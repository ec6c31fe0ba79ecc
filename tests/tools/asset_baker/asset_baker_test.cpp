/*
 * Runs the baker against the real file system and against the committed assets. The fixture gives
 * each disk test its own empty folder; BakeInto writes there, and the test reads the folder back
 * and compares it with the result's bytes, the expected path list or a second bake. Two of its
 * tests block the way first and look at the error instead. The last two tests write nothing and
 * work from the shared in-memory bake, so they need no fixture.
 */
#include "tools/asset_baker/bake/asset_baker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

#include "tests/tools/asset_baker/baked_assets.h"

namespace baker {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, just like one with no content.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetBakerOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name are both in the path, so parallel test processes and the tests
        // within one process never share a folder.
        root_ = fs::temp_directory_path() /
                ("facesling_bake_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that died before TearDown may have left a folder with the same id.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(AssetBakerOnDisk, WritesEveryExpectedFileAndNothingElse) {
    const BakeResult result = AssetBaker::BakeInto(root_ / "assets");
    ASSERT_TRUE(result.IsOk()) << result.error;

    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "assets")) {
        if (entry.is_regular_file())
            written.insert(fs::relative(entry.path(), root_ / "assets").generic_string());
    }
    const auto expected = testing::ExpectedAssetPaths();
    // Comparing whole sets catches a missing file and an extra one alike.
    EXPECT_EQ(written, std::set<std::string>(expected.begin(), expected.end()));
    for (const auto& file : result.files) {
        EXPECT_EQ(ReadFile(root_ / "assets" / file.path), file.bytes) << file.path;
    }
}

TEST_F(AssetBakerOnDisk, TwoBakesWriteIdenticalBytes) {
    ASSERT_TRUE(AssetBaker::BakeInto(root_ / "first").IsOk());
    ASSERT_TRUE(AssetBaker::BakeInto(root_ / "second").IsOk());
    for (const auto& path : testing::ExpectedAssetPaths()) {
        const auto first = ReadFile(root_ / "first" / path);
        // Two missing files would both read as empty and compare equal, so emptiness is ruled out
        // first.
        EXPECT_FALSE(first.empty()) << path;
        EXPECT_EQ(first, ReadFile(root_ / "second" / path)) << path;
    }
}

TEST_F(AssetBakerOnDisk, BakingOverExistingFilesReplacesThem) {
    const fs::path target = root_ / "assets" / "Audio" / "button.ogg";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "an older, much longer file that must not leave a tail behind";
    ASSERT_TRUE(AssetBaker::BakeInto(root_ / "assets").IsOk());
    EXPECT_EQ(ReadFile(target), testing::BakedBytes("Audio/button.ogg"));
}

TEST_F(AssetBakerOnDisk, FolderThatCannotBeCreatedFailsNamingIt) {
    const fs::path blocker = root_ / "not_a_folder";
    // A plain file where a parent folder is needed blocks the bake whatever rights the user has.
    std::ofstream(blocker) << "x";
    const BakeResult result = AssetBaker::BakeInto(blocker / "assets");
    EXPECT_FALSE(result.IsOk());
    EXPECT_NE(result.error.find("not_a_folder"), std::string::npos) << result.error;
}

TEST_F(AssetBakerOnDisk, FileThatCannotBeReplacedFailsNamingItAndLeavesNoScraps) {
    const fs::path blocked = root_ / "assets" / "Audio" / "button.ogg";
    fs::create_directories(blocked / "in_the_way");  // a folder where the file should go
    const BakeResult result = AssetBaker::BakeInto(root_ / "assets");
    EXPECT_FALSE(result.IsOk());
    EXPECT_NE(result.error.find("button.ogg"), std::string::npos) << result.error;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "assets")) {
        EXPECT_NE(entry.path().extension(), ".baking") << entry.path();
    }
}

// The game ships the committed files, not the baker: a change to the baker that was not
// baked into assets/ (cmake --build build/release --target bake_assets) shows here.
TEST(AssetBaker, CommittedAssetsAreWhatTheBakerWrites) {
    for (const auto& file : testing::BakedAssets().files) {
        const fs::path committed = fs::path(FACESLING_ASSETS_DIR) / file.path;
        // EXPECT_TRUE on the comparison, unlike EXPECT_EQ, does not print both files' bytes when
        // they differ.
        EXPECT_TRUE(ReadFile(committed) == file.bytes)
            << file.path << " in assets/ differs from the baker's; bake the assets again";
    }
}

TEST(AssetBaker, AllAssetsTogetherStayUnderTwoMegabytes) {
    size_t total = 0;
    for (const auto& file : testing::BakedAssets().files) total += file.bytes.size();
    EXPECT_LT(total, 2u * 1024u * 1024u);
}

}  // namespace
}  // namespace baker
