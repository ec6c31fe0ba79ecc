// The bounded file reader: files within their kind's limit read whole; a larger file,
// a folder, a device or a pipe is refused with an error naming the file and the
// limit, and a stream that never ends stops at the limit.
#include "engine/io/file/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::FileLimit;

namespace {

// Gives each test an empty folder of its own process, removed again afterwards, so that leftovers
// of a stopped run cannot change a result.
class FileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("facesling-read-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Fills the file with the letter a, so a test can rebuild the expected contents from the size
    // alone.
    fs::path Make(const std::string& name, size_t bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << std::string(bytes, 'a');
        return dir_ / name;
    }

    fs::path dir_;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(FileReaderTest, ReadsUpToTheLimitAndRefusesEverythingElseWithAClearError) {
    // The last field decides about things that are not regular files. With true, /dev/zero is
    // refused for being a device; with false it is read as a stream until the limit stops it. A
    // folder is refused either way.
    constexpr FileLimit kTiny{"thing", 10, true};
    constexpr FileLimit kTinyStream{"stream", 10, false};
    // Opening a pipe for reading normally waits until a writer appears. None does here, so a
    // reader that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path file;
        FileLimit limit;
        long long bytes;    // -1: refused
        std::string error;  // a part of the error
    };
    // The limit is inclusive: 10 bytes are read and 11 are refused. The big file is 3 MiB and 600
    // KiB, and 600/1024 is about 0.58, so cutting to tenths gives "3.5 MiB".
    const Case cases[] = {
        {"empty", Make("empty", 0), kTiny, 0, ""},
        {"at the limit", Make("ten", 10), kTiny, 10, ""},
        {"one past the limit", Make("eleven", 11), kTiny, -1,
         "eleven: 11 bytes is more than the thing limit of 10 bytes"},
        {"far past the limit", Make("big", 3 * 1024 * 1024 + 600 * 1024), kTiny, -1,
         "big: 3.5 MiB is more than the thing limit of 10 bytes"},
        {"missing", dir_ / "missing", kTiny, -1, "missing: cannot be opened (No such file"},
        {"a folder", dir_, kTiny, -1, ": is a folder, not a regular file"},
        {"a folder, streams allowed", dir_, kTinyStream, -1, ": is a folder, not a regular file"},
        {"a device", "/dev/zero", kTiny, -1, "/dev/zero: is a device, not a regular file"},
        {"a pipe without a writer", dir_ / "pipe", kTiny, -1,
         "pipe: is a pipe, not a regular file"},
        {"an endless stream", "/dev/zero", kTinyStream, -1,
         "/dev/zero: more than the stream limit of 10 bytes"},
        {"a stream within the limit", "/dev/null", kTinyStream, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto bytes = engine::ReadWholeFile(c.file, c.limit, error);
        std::string textError;
        // Both readers run on every case, so their limits and error texts cannot drift apart.
        auto text = engine::ReadWholeTextFile(c.file, c.limit, textError);
        if (c.bytes < 0) {
            EXPECT_FALSE(bytes);
            EXPECT_FALSE(text);
            EXPECT_TRUE(Contains(error, c.error)) << error;
            EXPECT_TRUE(Contains(error, c.file.string())) << error;
            EXPECT_EQ(error, textError);
        } else {
            ASSERT_TRUE(bytes) << error;
            ASSERT_TRUE(text) << textError;
            EXPECT_EQ(static_cast<long long>(bytes->size()), c.bytes);
            EXPECT_EQ(*text, std::string(static_cast<size_t>(c.bytes), 'a'));
        }
    }
}

TEST_F(FileReaderTest, AnUnreadableFileSaysWhy) {
    // Root passes the permission check, so the open would succeed and the test would fail for no
    // fault of the reader.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const fs::path file = Make("locked", 4);
    // Taking away all permissions does not hinder TearDown(), since deleting a file depends on the
    // rights of its folder.
    fs::permissions(file, fs::perms::none);
    std::string error;
    EXPECT_FALSE(engine::ReadWholeFile(file, engine::file_limits::kImage, error));
    EXPECT_TRUE(Contains(error, "locked: cannot be opened (Permission denied)")) << error;
}

TEST(ByteSizeText, ShowsBytesAndBinaryUnitsInTenthsRoundedDown) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // The unit changes at exactly 1024. Tenths are cut, not rounded: 1535/1024 is about 1.499 and
    // shows as 1.4. The largest 64-bit value is one byte short of 16 EiB, so it shows as 15.9 and
    // not 16.0.
    const Case cases[] = {{0, "0 bytes"},
                          {1023, "1023 bytes"},
                          {1024, "1.0 KiB"},
                          {1535, "1.4 KiB"},
                          {1536, "1.5 KiB"},
                          {64ull << 20, "64.0 MiB"},
                          {(1ull << 30) * 3 / 2, "1.5 GiB"},
                          {~0ull, "15.9 EiB"}};
    for (const Case& c : cases) EXPECT_EQ(engine::ByteSizeText(c.bytes), c.text) << c.bytes;
}
