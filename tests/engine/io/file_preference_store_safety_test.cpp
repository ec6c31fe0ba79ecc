// The file preference store against careless users and hostile files: each save is
// written to a fresh temporary file, fsynced, renamed over the save and the folder
// fsynced, in that order, and a failing step leaves the old save; a save path that is
// not a regular file is left untouched; a symlinked save is written through; links
// planted at temporary names are never followed; a second instance on one save keeps
// its progress in memory; a value of the wrong type is kept aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/file_preference_store.h"
#include "engine/io/save_file_ops.h"
#include "engine/log/log.h"

namespace fs = std::filesystem;
using engine::FilePreferenceStore;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The system's calls, each recorded with the path it acted on; a test may make any
// of them fail, or act just before one runs.
class RecordingOps final : public engine::SaveFileOps {
  public:
    struct Call {
        std::string op;
        std::string path;  // for rename and link: "from>to"
        int flags = 0;
        mode_t mode = 0;
    };

    // Holds the calls in the order they were made, those that were made to fail included.
    std::vector<Call> calls;
    std::function<bool(const Call&)> shouldFail;  // true: fails with EIO
    std::function<void(const Call&)> beforeCall;

    // The path is remembered by descriptor, because the later calls get a number and no name. When
    // the system reuses a number, the next successful open replaces the path stored for it.
    int Open(const char* path, int flags, mode_t mode) override {
        return Run({"open", path, flags, mode}, [&] {
            const int fd = Posix().Open(path, flags, mode);
            if (fd >= 0) paths_[fd] = path;
            return fd;
        });
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return Run({"write", paths_[fd]}, [&] { return Posix().Write(fd, data, size); });
    }
    int Fsync(int fd) override {
        return Run({"fsync", paths_[fd]}, [&] { return Posix().Fsync(fd); });
    }
    int Close(int fd) override {
        return Run({"close", paths_[fd]}, [&] { return Posix().Close(fd); });
    }
    int Rename(const char* from, const char* to) override {
        return Run({"rename", std::string(from) + ">" + to},
                   [&] { return Posix().Rename(from, to); });
    }
    int Link(const char* from, const char* to) override {
        return Run({"link", std::string(from) + ">" + to}, [&] { return Posix().Link(from, to); });
    }
    int Unlink(const char* path) override {
        return Run({"unlink", path}, [&] { return Posix().Unlink(path); });
    }
    int Flock(int fd, int operation) override {
        return Run({"flock", paths_[fd]}, [&] { return Posix().Flock(fd, operation); });
    }
    int Lstat(const char* path, struct stat* out) override {
        return Posix().Lstat(path, out);  // reads nothing and changes nothing: not recorded
    }
    int Fstat(int fd, struct stat* out) override { return Posix().Fstat(fd, out); }

  private:
    // The order matters: beforeCall may change the disk first, then the call is recorded, then it
    // may be made to fail. A failed call does not reach the system; it sets errno and returns -1
    // as the real one would. The return type follows the wrapped call, ssize_t for write and int
    // for the others.
    template <class Fn>
    auto Run(Call call, Fn&& real) -> decltype(real()) {
        if (beforeCall) beforeCall(call);
        calls.push_back(call);
        if (shouldFail && shouldFail(call)) {
            errno = EIO;
            return -1;
        }
        return real();
    }

    std::map<int, std::string> paths_;
};

class PrefsSafetyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. Clearing the folder first removes what an aborted run with the same id
        // may have left.
        dir_ = fs::temp_directory_path() /
               ("facesling-prefs-safety-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        save_ = dir_ / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void WriteText(const fs::path& file, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a store opens the file.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string ReadText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Names in the folder other than the lock file, which stays once made.
    std::vector<std::string> Names() const {
        // The order in which a folder is listed is not defined, so the names are sorted before
        // tests compare them.
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "prefs.json.lock")
                out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The recorded calls as "op role", the roles naming the save's files.
    std::vector<std::string> Roles(const std::vector<RecordingOps::Call>& calls) const {
        // Temporary names differ from save to save, so whatever starts with the save's name and
        // ".tmp-" becomes "temp". A path that fits no role is returned whole, and shows up in the
        // failure message.
        auto role = [&](const std::string& path) -> std::string {
            if (path == save_.string()) return "save";
            if (path == save_.string() + ".lock") return "lock";
            if (path.rfind(save_.string() + ".tmp-", 0) == 0) return "temp";
            if (path == dir_.string()) return "folder";
            return path;
        };
        std::vector<std::string> out;
        for (const auto& c : calls) {
            // Rename and link record two paths with '>' between them, and each side gets a role of
            // its own: "rename temp>save". A path must not contain that character itself.
            const size_t arrow = c.path.find('>');
            out.push_back(c.op + " " +
                          (arrow == std::string::npos ? role(c.path)
                                                      : role(c.path.substr(0, arrow)) + ">" +
                                                            role(c.path.substr(arrow + 1))));
        }
        return out;
    }

    fs::path dir_;
    fs::path save_;
};

// Level 2 differs from every value the tests store, so reading 2 back means that the old save is
// still in place.
const char* const kOldSave = "{\"ints\": {\"LEVEL\": 2}}\n";

}  // namespace

TEST_F(PrefsSafetyTest, ASaveIsWrittenThenFsyncedThenRenamedThenItsFolderFsynced) {
    RecordingOps ops;
    FilePreferenceStore store(save_, ops);
    EXPECT_EQ(Roles(ops.calls), (std::vector<std::string>{"open lock", "flock lock"}))
        << "the lock is taken at start and held";
    // Drops the calls that took the lock, so the next list holds those of one save alone.
    ops.calls.clear();
    store.SetInt("LEVEL", 3);
    // The data is flushed before the rename, since otherwise a crash could leave the save's name
    // on a file whose contents never reached the disk. The folder is flushed after it, because the
    // rename is itself a change to the folder.
    EXPECT_EQ(Roles(ops.calls),
              (std::vector<std::string>{"open temp", "write temp", "fsync temp", "close temp",
                                        "rename temp>save", "open folder", "fsync folder",
                                        "close folder"}));
    // This is the opening of the temporary file. It is copied because the list is cleared before
    // the second save, whose name is compared with this one.
    const RecordingOps::Call create = ops.calls.front();
    // Masking and comparing with the same three flags demands all of them. With O_CREAT and O_EXCL
    // together, open fails if the name exists in any form, a symlink included.
    EXPECT_EQ(create.flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
    EXPECT_EQ(create.mode, 0600u);
    // A rename keeps the mode of the file it moves, so the save ends up with the owner-only mode
    // its temporary was created with.
    EXPECT_EQ(fs::status(save_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    LogCapture silenced;  // a second reader while the store lives says it writes nothing
    EXPECT_EQ(FilePreferenceStore(save_).GetInt("LEVEL"), 3);

    // Each save has a name of its own.
    ops.calls.clear();
    store.SetInt("LEVEL", 4);
    EXPECT_NE(ops.calls.front().path, create.path);
}

TEST_F(PrefsSafetyTest, AFailingStepKeepsTheOldSaveLeavesNoTemporaryAndIsReportedOnce) {
    struct Case {
        const char* failingCall;  // "op role"
        std::string error;        // a part of the logged error
        // After the rename the new contents already stand under the save's name, so a failure to
        // flush the folder cannot bring the old ones back, and the check for the old text is left
        // out.
        bool isNewSaveInPlace;    // the rename had happened
    };
    const Case cases[] = {
        {"open temp", "cannot create a temporary file in " + dir_.string(), false},
        {"write temp", "cannot write a temporary file in " + dir_.string() + " (", false},
        {"fsync temp", "cannot flush " + save_.string() + ".tmp-", false},
        {"close temp", "cannot close " + save_.string() + ".tmp-", false},
        {"rename temp>save", "cannot replace " + save_.string(), false},
        {"fsync folder", "cannot flush folder " + dir_.string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCall);
        // Each case starts from a folder holding just the old save, so that one failure's remains
        // cannot hide or cause another's.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteText(save_, kOldSave);
        RecordingOps ops;
        LogCapture log;
        FilePreferenceStore store(save_, ops);
        ops.shouldFail = [&](const RecordingOps::Call& call) {
            // The single call is turned into its "op role" text and must match as a whole, so
            // failing "open temp" leaves "open lock" and "open folder" working.
            return Roles({call}).front() == c.failingCall;
        };
        store.SetInt("LEVEL", 3);
        // A second failing save shows that the error is logged once for the store and not once for
        // each attempt.
        store.SetInt("LEVEL", 4);
        EXPECT_FALSE(store.LastWriteSucceeded());
        EXPECT_EQ(store.GetInt("LEVEL"), 4) << "the progress stays in memory";
        ASSERT_EQ(log.Count(LogLevel::Error, "Preferences could not be saved to"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << log.Lines().front().text;
        // Whatever step fails, the half-made temporary must be gone. Names() lists everything but
        // the lock file, so a leftover would show.
        EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"});
        if (!c.isNewSaveInPlace) {
            EXPECT_EQ(ReadText(save_), kOldSave);
        }

        ops.shouldFail = nullptr;
        // The same store must recover when the disk does: a failure does not turn it into a
        // memory-only one, and the next change is written out.
        store.SetInt("LEVEL", 5);
        EXPECT_TRUE(store.LastWriteSucceeded());
        EXPECT_EQ(FilePreferenceStore(save_).GetInt("LEVEL"), 5);
    }
}

TEST_F(PrefsSafetyTest, ASavePathThatIsNotARegularFileIsLeftUntouched) {
    const fs::path fifo = dir_ / "fifo";
    // A plain open of a pipe waits until someone opens its other end, so a store that tried to
    // read this path that way would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = dir_ / "socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address holds a short fixed array. A path that is too long is cut to fit, and the socket
    // is then made under another name, which the lstat() in its case reports.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_directories(dir_ / "folder");
    // The two links point at each other, so following either never reaches a file and the system
    // gives up with ELOOP.
    fs::create_symlink(dir_ / "link2", dir_ / "link1");
    fs::create_symlink(dir_ / "link1", dir_ / "link2");
    struct Case {
        fs::path path;
        std::string what;  // as the error names it
    };
    const Case cases[] = {
        {dir_ / "folder", "a folder"},
        {fifo, "a pipe"},
        {socketPath, "a socket"},
        {"/dev/null", "a device"},
        {dir_ / "link1", "too many symlinks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Names() leaves out the lock of prefs.json alone. A lock made beside one of these paths
        // has another name and would be seen as a difference.
        const std::vector<std::string> before = Names();
        struct stat was {};
        // lstat() looks at the link itself and does not follow it, so the looping link can be
        // examined like the rest.
        ASSERT_EQ(::lstat(c.path.c_str(), &was), 0);
        LogCapture log;
        FilePreferenceStore store(c.path);
        EXPECT_TRUE(store.IsMemoryOnly());
        store.SetInt("LEVEL", 3);
        EXPECT_EQ(store.GetInt("LEVEL"), 3) << "the game plays on";
        EXPECT_FALSE(store.Save());
        // The one line comes from opening the store. Neither the changed value nor the refused
        // Save() may add another.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("Preferences file " + c.path.string()),
                  std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.what), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("left untouched and progress is kept in memory only"),
                  std::string::npos);
        struct stat now {};
        ASSERT_EQ(::lstat(c.path.c_str(), &now), 0);
        // The same inode means that the path was not replaced by a new file renamed over it, and
        // the same mode that its type and permissions are as before.
        EXPECT_EQ(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_mode, was.st_mode);
        EXPECT_EQ(Names(), before) << "nothing made or moved beside it";
    }
    ::close(sock);
}

TEST_F(PrefsSafetyTest, ASymlinkedSaveIsWrittenThroughToItsTarget) {
    fs::create_directories(dir_ / "real");
    struct Case {
        const char* name;
        bool doesTargetExist;
    };
    for (const Case& c : {Case{"existing target", true}, Case{"dangling link", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / "real" / (std::string(c.name) + ".json");
        if (c.doesTargetExist) WriteText(target, kOldSave);
        // Removes the link of the previous case and not the file it points to. On the first pass
        // there is nothing to remove, which is not an error.
        fs::remove(save_);
        // The link holds a relative path, which counts from the link's own folder and not from the
        // working directory. TargetPath() must resolve it in the same way.
        fs::create_symlink(fs::relative(target, dir_), save_);
        {
            // The store lives in a block of its own so that its lock is released before the check
            // below opens the target.
            FilePreferenceStore store(save_);
            // A dangling link is a save that does not exist yet: reading gives 0, and the first
            // write creates the target.
            EXPECT_EQ(store.GetInt("LEVEL"), c.doesTargetExist ? 2 : 0);
            EXPECT_EQ(store.TargetPath(), dir_ / fs::relative(target, dir_));
            store.SetInt("LEVEL", 7);
        }
        EXPECT_TRUE(fs::is_symlink(save_)) << "the link stays a link";
        // Reading by the target's own path proves that the value went there and not into a file
        // put in place of the link.
        EXPECT_EQ(FilePreferenceStore(target).GetInt("LEVEL"), 7);
    }
}

TEST_F(PrefsSafetyTest, NothingPlantedAtATemporaryNameIsFollowedOrDeleted) {
    const fs::path outside = dir_ / "outside.txt";
    WriteText(outside, "not the game's");
    // A file at the fixed temporary name older versions used, and a planted link.
    WriteText(dir_ / "prefs.json.tmp", "someone's file");
    fs::create_symlink(outside, dir_ / "prefs.json.tmp-planted");
    // A symlink planted at the exact name of the next temporary, just before it opens.
    RecordingOps ops;
    int planted = 0;
    ops.beforeCall = [&](const RecordingOps::Call& call) {
        // The counter goes up just for openings of temporaries, and the link is planted at the
        // first of them. That open then fails because the name is taken, so the save can succeed
        // only by trying again under another name.
        if (call.op == "open" && call.path.find(".tmp-") != std::string::npos && planted++ == 0)
            fs::create_symlink(outside, call.path);
    };
    LogCapture log;
    FilePreferenceStore store(save_, ops);
    store.SetInt("LEVEL", 3);
    EXPECT_TRUE(store.LastWriteSucceeded());
    // Meeting a taken name is not a failure for the player, so the second try must pass without a
    // word in the log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(ReadText(outside), "not the game's");
    EXPECT_EQ(ReadText(dir_ / "prefs.json.tmp"), "someone's file");
    EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.json.tmp-planted"));
    EXPECT_EQ(Names().size(), 5u) << "the save, the two planted links and two files";
    EXPECT_EQ(FilePreferenceStore(save_).GetInt("LEVEL"), 3);
}

TEST_F(PrefsSafetyTest, TheGamesOwnLeftoverTemporariesAreClearedAndNothingElse) {
    // Left by a writer killed mid-save: this user's, mode 0600, the game's pattern.
    const fs::path leftover = dir_ / "prefs.json.tmp-123-456";
    WriteText(leftover, "{\"ints\": {");
    // The mode is set by hand because a file made by a stream gets whatever the process's umask
    // allows, often 0644, and would then not count as the game's own.
    fs::permissions(leftover, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path lookalike = dir_ / "prefs.json.tmp-789-1";  // mode 0644: not ours
    WriteText(lookalike, "keep");
    fs::permissions(lookalike, fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read);
    // A temporary that belongs to another save in the same folder: the pattern fits, but the name
    // before it does not.
    WriteText(dir_ / "other.json.tmp-1-1", "keep");
    // Opening the store does the clearing; no value has to be stored first.
    FilePreferenceStore store(save_);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(lookalike));
    EXPECT_TRUE(fs::exists(dir_ / "other.json.tmp-1-1"));
}

TEST_F(PrefsSafetyTest, ASecondInstanceOnOneSaveKeepsItsProgressInMemoryAndSaysSoOnce) {
    WriteText(save_, kOldSave);
    LogCapture log;
    // Held by pointer so that the test can end the first instance, and with it the lock, while the
    // second lives on.
    auto first = std::make_unique<FilePreferenceStore>(save_);
    FilePreferenceStore second(save_);
    EXPECT_FALSE(first->IsMemoryOnly());
    EXPECT_TRUE(second.IsMemoryOnly());
    EXPECT_EQ(second.GetInt("LEVEL"), 2) << "it starts from the saved progress";
    second.SetInt("LEVEL", 9);
    second.SetString("NAME", "second");
    EXPECT_EQ(second.GetInt("LEVEL"), 9);
    EXPECT_FALSE(second.LastWriteSucceeded());
    first->SetInt("LEVEL", 3);
    // The reader is a third instance and is refused the lock as well, but it still loads the file,
    // so it shows what is on disk. It adds a warning of its own to the count below.
    EXPECT_EQ(FilePreferenceStore(save_).GetInt("LEVEL"), 3) << "only the first writes";
    EXPECT_FALSE(FilePreferenceStore(save_).HasKey("NAME"));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Preferences file " + save_.string() +
                            " is not saved to: it is in use by another running game; this game "
                            "keeps its progress in memory only."),
              3)
        << "once per instance: the second and the two readers above";
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);

    // The second never takes over, even once the first is gone: it started from a
    // save that has moved on since.
    first.reset();
    second.SetInt("LEVEL", 10);
    EXPECT_EQ(FilePreferenceStore(save_).GetInt("LEVEL"), 3);
}

TEST_F(PrefsSafetyTest, AValueOfTheWrongTypeIsKeptAsideBeforeItIsOverwritten) {
    struct Case {
        const char* name;
        const char* saved;
        // Chooses the setter and key that clash with the type in the saved text: an integer for
        // LEVEL, or else a text for APP_VERSION.
        bool isSetAsInt;
        std::string error;
    };
    const Case cases[] = {
        {"level stored as text", "{\"strings\": {\"LEVEL\": \"3\"}}", true,
         "Preferences key \"LEVEL\" held a text (\"3\") where an integer is now stored; the "
         "values before are kept as "},
        {"version stored as a number", "{\"ints\": {\"APP_VERSION\": 12}}", false,
         "Preferences key \"APP_VERSION\" held an integer (12) where a text is now stored; the "
         "values before are kept as "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteText(save_, c.saved);
        LogCapture log;
        FilePreferenceStore store(save_);
        if (c.isSetAsInt)
            store.SetInt("LEVEL", 1);
        else
            store.SetString("APP_VERSION", "1.0");
        ASSERT_EQ(log.Count(LogLevel::Error, c.error), 1)
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        const std::vector<std::string> names = Names();
        // Exactly two names: the save and one copy kept aside. The shorter name sorts first, so
        // the copy is at index 1.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "prefs.json");
        EXPECT_EQ(names[1].rfind("prefs.json.corrupt-", 0), 0u);
        EXPECT_EQ(ReadText(dir_ / names[1]), c.saved) << "kept as it was";
        // The error must name the very file that was kept, so that a player's old values can be
        // found from the log.
        EXPECT_NE(log.Lines()[0].text.find((dir_ / names[1]).string()), std::string::npos);
        // Once the type is right, nothing more is kept; nor when the game itself
        // changes a key's type.
        if (c.isSetAsInt) store.SetInt("LEVEL", 2);
        store.SetString("OWN", "text");
        // OWN was first stored as a text by this same store, so no value from the loaded file is
        // lost and the folder must still hold two names.
        store.SetInt("OWN", 1);
        EXPECT_EQ(Names().size(), 2u);
    }
}
