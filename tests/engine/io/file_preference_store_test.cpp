// The file preference store: survives reopening, keeps types apart, moves a corrupt
// file aside, and never leaves a half-written file when the writer is killed.
#include "engine/io/file_preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"

namespace fs = std::filesystem;
using engine::FilePreferenceStore;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives each test its own folder, named after the process id and the test, so test processes
// running side by side do not touch each other's files.
class FilePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("facesling-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a run that died before TearDown could have left a folder of
        // this name with old values in it.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // "sub" is deliberately not created here: a store has to make it before its first save,
        // and one test blocks that by putting a plain file in its place.
        file_ = folder_ / "sub" / "prefs.json";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Leaves out the lock file, which stays once made.
    std::vector<fs::path> FilesInFolder() const {
        // The iterator throws when the folder is missing, so call this only after a store or
        // WriteRaw has made it.
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(file_.parent_path()))
            if (e.path().extension() != ".lock") out.push_back(e.path());
        return out;
    }
    void WriteRaw(const std::string& text) {
        fs::create_directories(file_.parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a store opens it.
        std::ofstream(file_) << text;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(FilePrefsTest, ValuesSurviveReopenAndTypesStayApart) {
    {
        // The inner scope destroys this store before the second one opens, so the checks below can
        // only pass on values that came from the file.
        FilePreferenceStore store(file_);
        store.SetInt("level", 7);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
        store.SetInt("negative", -2147483647 - 1);
        store.SetString("name", "Zoë \"quoted\"\n");
        store.SetString("shared", "text");
        store.SetInt("shared", 3);  // the later type wins
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        EXPECT_TRUE(store.LastWriteSucceeded());
    }
    FilePreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store.GetString("name"), "Zoë \"quoted\"\n");
    EXPECT_EQ(store.GetInt("shared"), 3);
    // Setting the int must have removed the string of the same key, so the fallback comes back and
    // not "text".
    EXPECT_EQ(store.GetString("shared", "dflt"), "dflt");
    // Asking for the wrong type yields the caller's fallback; nothing is converted or parsed.
    EXPECT_EQ(store.GetInt("name", -5), -5);
    EXPECT_EQ(store.GetString("level", "x"), "x");
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("missing", 42), 42);

    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves read and write to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FilesInFolder().size(), 1u) << "no temp file is left behind";
}

TEST_F(FilePrefsTest, DeleteAllEmptiesTheFile) {
    {
        FilePreferenceStore store(file_);
        store.SetInt("a", 1);
        store.DeleteAll();
    }
    FilePreferenceStore store(file_);
    EXPECT_FALSE(store.HasKey("a"));
}

TEST_F(FilePrefsTest, CorruptFilesAreMovedAsideAndTheGameStartsFromDefaults) {
    const std::vector<std::string> corrupt = {
        "{\"ints\": {\"level\": 3",                                       // cut short
        "",                                                               // empty
        "[1, 2]",                                                         // not an object
        "{\"ints\": {\"level\": \"three\"}}",                             // wrong type
        "{\"ints\": {\"level\": 1.5}}",                                   // not an integer
        "{\"ints\": {\"level\": 99999999999}}",                           // out of range
        "{\"ints\": {\"k\": 1}, \"strings\": {\"k\": \"v\"}}",            // a key of both types
        std::string(600, '[') + std::string(600, ']'),                    // nested beyond the limit
        "{\"strings\": {\"k\": \"" + std::string(2 << 20, 'x') + "\"}}",  // beyond the size limit
    };
    for (const std::string& text : corrupt) {
        // Cut to 80 characters because the last text is over two million long.
        SCOPED_TRACE(text.substr(0, 80));
        // Each round leaves a moved-aside file and a fresh one behind, which would break the count
        // of one file below.
        fs::remove_all(file_.parent_path());
        WriteRaw(text);
        // Must exist before the store, or lines logged while it opens would be missed.
        LogCapture log;
        FilePreferenceStore store(file_);
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_EQ(log.Count(LogLevel::Error, "is corrupt"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, file_.string()), 1);

        std::vector<fs::path> files = FilesInFolder();
        // One file means the original was moved and not copied, and that opening alone wrote no
        // replacement.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(files[0].filename().string().find("prefs.json.corrupt-"), std::string::npos);
        std::ifstream kept(files[0]);
        // The empty braces make a default iterator, which marks the end of the stream.
        std::string keptText((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptText, text) << "the corrupt file is kept as it was";

        store.SetInt("level", 2);  // the game carries on and saves afresh
        // The first store is still open here, so the value must have reached the disk during
        // SetInt and not on destruction.
        EXPECT_EQ(FilePreferenceStore(file_).GetInt("level"), 2);
    }
}

TEST_F(FilePrefsTest, AnUnwritableFolderKeepsValuesInMemoryAndReportsFailure) {
    // A plain file where the folder should be: no user, not even root, can write there.
    std::ofstream(file_.parent_path()) << "in the way";
    LogCapture log;
    FilePreferenceStore store(file_);
    store.SetInt("level", 4);
    // A second failed write, and the Save below a third, must add no further error line.
    store.SetInt("level", 5);
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_FALSE(store.LastWriteSucceeded());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "Preferences could not be saved to"), 1)
        << "one line per run of failures";
    // With the obstacle gone, Save can make the folder and write out what was held in memory.
    fs::remove(file_.parent_path());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(file_).GetInt("level"), 5);
}

// A writer killed at random points must leave the old or the new file, never half of
// one: every reopen parses, and the values are ones the writer set.
TEST_F(FilePrefsTest, KillingTheWriterNeverLeavesAHalfWrittenFile) {
    // The fixed seed repeats the same pauses in every run, though where each kill lands still
    // depends on scheduling.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> pause(200, 6000);  // microseconds
    // Below the first counter, 0, so the first round passes the check against going backwards.
    int lastSeen = -1;
    int writesSeen = 0;
    for (int round = 0; round < 50; ++round) {
        // The child says when its first pair of writes is done, so that on a busy machine
        // the kill still lands among writes and not before them.
        int firstWrites[2];
        // Made before the fork so that both processes hold its ends.
        ASSERT_EQ(::pipe(firstWrites), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: its loop ends only with SIGKILL, so it runs no checks
        // and no TearDown.
        if (child == 0) {
            ::close(firstWrites[0]);
            engine::Log::SetStderrLevel(LogLevel::Off);
            FilePreferenceStore store(file_);
            // Resumes at the stored counter so its text is rewritten first.
            for (int i = store.GetInt("counter");; ++i) {
                // The counter is saved before the text, so a kill between the two leaves, say,
                // counter 8 beside "value-7". The next child starts again at 8 and rewrites both,
                // which keeps the text at most one step behind.
                store.SetInt("counter", i);
                store.SetString("text", "value-" + std::to_string(i) + std::string(200, 'x'));
                // The descriptor doubles as a flag: it becomes -1 after the first pair, so the
                // byte is sent once.
                if (firstWrites[1] >= 0) {
                    const char done = 1;
                    (void)!::write(firstWrites[1], &done, 1);
                    ::close(firstWrites[1]);
                    firstWrites[1] = -1;
                }
            }
        }
        ::close(firstWrites[1]);
        // The read waits for the child's byte. As the parent has closed its own write end, a child
        // that dies early ends the wait with end of file instead of a hang.
        char done = 0;
        (void)!::read(firstWrites[0], &done, 1);
        ::close(firstWrites[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        ::kill(child, SIGKILL);
        // Waiting for the child to be gone means nothing writes to the file while it is reopened
        // below.
        int status = 0;
        ::waitpid(child, &status, 0);

        LogCapture log;
        FilePreferenceStore store(file_);
        ASSERT_EQ(log.Count(LogLevel::Error, ""), 0) << "round " << round;
        if (!store.HasKey("counter")) continue;  // killed before the first write
        int counter = store.GetInt("counter");
        // Children resume at the stored counter, so a smaller one would mean that a finished write
        // was lost.
        EXPECT_GE(counter, lastSeen) << "round " << round;
        std::string text = store.GetString("text");
        std::string tail(200, 'x');
        if (!text.empty()) {
            EXPECT_TRUE(text == "value-" + std::to_string(counter) + tail ||
                        text == "value-" + std::to_string(counter - 1) + tail)
                << "round " << round << ": " << text;
        }
        lastSeen = counter;
        ++writesSeen;
    }
    // Rounds without a counter are skipped, so without this the test could pass having checked
    // nothing.
    EXPECT_GT(writesSeen, 0);
}

TEST(FilePrefsPath, FollowsXdgDataHomeAndFallsBackToHome) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, as the last two cases show.
    const Case cases[] = {
        {"/data", "/home/p", "/data/facesling/prefs.json"},
        {nullptr, "/home/p", "/home/p/.local/share/facesling/prefs.json"},
        {"", "/home/p", "/home/p/.local/share/facesling/prefs.json"},
        {"relative/dir", "/home/p", "/home/p/.local/share/facesling/prefs.json"},
    };
    // Copied into strings because setenv and unsetenv may invalidate the pointers getenv returned.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // The copy alone cannot tell an unset variable from an empty one.
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        // EXPECT and not ASSERT, so a failure still reaches the code that restores the
        // environment.
        EXPECT_EQ(FilePreferenceStore::DefaultPath(), fs::path(c.expected));
    }
    if (hadXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(MemoryPrefs, KeepsTypesApartAndActiveDefaultsToMemory) {
    engine::MemoryPreferenceStore store;
    store.SetString("k", "v");
    EXPECT_EQ(store.GetInt("k", 9), 9);
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("k"));

    // Written before any store is made active, so it lands in the default one.
    engine::PreferenceStore::Active().SetInt("probe", 3);
    EXPECT_EQ(engine::PreferenceStore::Active().GetInt("probe"), 3);
    engine::PreferenceStore::SetActive(&store);
    EXPECT_EQ(&engine::PreferenceStore::Active(), &store);
    // Null brings back the default store. It must happen before the local store goes out of scope,
    // since Active() refers to that very object.
    engine::PreferenceStore::SetActive(nullptr);
    // The 3 from before the swap is still there: switching stores neither clears nor copies
    // values.
    EXPECT_EQ(engine::PreferenceStore::Active().GetInt("probe"), 3);
}

}  // namespace
