#include "engine/io/file_preference_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#include "engine/io/file/file_reader.h"
#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as many symlinks in a row as the kernel follows
constexpr int kTemporaryTries = 100;

std::string ErrnoText(int error = errno) {
    return std::strerror(error);
}

const char* FileTypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symlink";
    return "not a regular file";
}

// `path` with every symlink at its end followed; empty after kMaxLinks of them.
fs::path FollowLinks(fs::path path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        fs::path next = fs::read_symlink(path, ec);
        if (ec) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {};
}

fs::path FolderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(fs::path file, SaveFileOps& ops)
    : file_(std::move(file)), target_(FollowLinks(file_)), ops_(ops) {
    if (!CheckSavePath()) return;
    TakeLock(true);
    Read();
}

FilePreferenceStore::~FilePreferenceStore() {
    // The lock file stays: removing it could let a third instance lock a new file
    // while a second still waits on the old one.
    if (lockFd_ >= 0) ops_.Close(lockFd_);
}

fs::path FilePreferenceStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "facesling" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "facesling" / "prefs.json";
    return "prefs.json";
}

// Only a regular file (or nothing yet) may be read and replaced; anything else at the
// path belongs to someone else and is left as it is.
bool FilePreferenceStore::CheckSavePath() {
    if (target_.empty()) {
        mode_ = Mode::MemoryOnly;
        Log::Error("Preferences file " + file_.string() +
                   " is a chain of too many symlinks; it is left untouched and progress is "
                   "kept in memory only.");
        return false;
    }
    struct stat info {};
    if (ops_.Lstat(target_.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    mode_ = Mode::MemoryOnly;
    Log::Error("Preferences file " + file_.string() + " is not a regular file (it is " +
               FileTypeName(info.st_mode) +
               "); it is left untouched and progress is kept in memory only.");
    return false;
}

void FilePreferenceStore::TakeLock(bool isAtStart) {
    const std::string lockPath = target_.string() + ".lock";
    const int fd =
        ops_.Open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        // No folder yet, or one nobody may write in: the first write tries again (and
        // reports the failure if it is one).
        if (errno != ELOOP && errno != EISDIR) return;
        BecomeMemoryOnly("its lock " + lockPath + " is not a file the game made");
        return;
    }
    struct stat info {};
    if (ops_.Fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ops_.Close(fd);
        BecomeMemoryOnly("its lock " + lockPath + " is not a file the game made");
        return;
    }
    if (ops_.Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ops_.Close(fd);
        if (error == EWOULDBLOCK) BecomeMemoryOnly("it is in use by another running game");
        // Else the file system has no locks (some network ones): write unlocked.
        return;
    }
    lockFd_ = fd;
    mode_ = Mode::Owner;
    // Taken late (the folder was missing at start): if someone wrote the save since
    // this store read it, writing now could take their progress back.
    if (!isAtStart && !(IdentityOf(target_) == readIdentity_)) {
        ops_.Close(lockFd_);
        lockFd_ = -1;
        BecomeMemoryOnly("another running game saved to it since this one started");
        return;
    }
    RemoveStaleTemporaries();
}

FilePreferenceStore::FileIdentity FilePreferenceStore::IdentityOf(const fs::path& path) {
    struct stat info {};
    if (ops_.Lstat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

void FilePreferenceStore::BecomeMemoryOnly(const std::string& why) {
    if (mode_ == Mode::MemoryOnly) return;
    mode_ = Mode::MemoryOnly;
    Log::Warning("Preferences file " + file_.string() + " is not saved to: " + why +
                 "; this game keeps its progress in memory only.");
}

void FilePreferenceStore::Read() {
    readIdentity_ = IdentityOf(target_);
    if (!readIdentity_.exists) return;
    const bool isWriter = mode_ != Mode::MemoryOnly;
    if (static_cast<std::uint64_t>(readIdentity_.size) > file_limits::kPreferences.maxBytes) {
        const std::string why = ByteSizeText(static_cast<std::uint64_t>(readIdentity_.size)) +
                                ", more than the " +
                                ByteSizeText(file_limits::kPreferences.maxBytes) + " a save holds";
        if (isWriter) {
            MoveCorruptFileAside(why);
        } else {
            Log::Error("Preferences file " + file_.string() + " is corrupt (" + why +
                       "); starting from defaults.");
        }
        return;
    }
    std::string error;
    std::optional<std::string> text = ReadWholeTextFile(target_, file_limits::kPreferences, error);
    if (!text) {
        // Writing over a save that could not be read would lose it.
        Log::Error("Preferences file " + file_.string() + " cannot be read (" + error +
                   "); starting from defaults.");
        BecomeMemoryOnly("it could not be read");
        return;
    }
    std::optional<PreferenceValues> values = PreferenceValues::FromJson(*text, error);
    if (!values) {
        if (isWriter) {
            MoveCorruptFileAside(error);
        } else {
            Log::Error("Preferences file " + file_.string() + " is corrupt (" + error +
                       "); starting from defaults.");
        }
        return;
    }
    values_ = std::move(*values);
    for (const auto& entry : values_.ints) keysAsRead_.insert(entry.first);
    for (const auto& entry : values_.strings) keysAsRead_.insert(entry.first);
}

fs::path FilePreferenceStore::AsideName() const {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    const std::string base = target_.string() + ".corrupt-" + std::to_string(stamp);
    fs::path aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

void FilePreferenceStore::MoveCorruptFileAside(const std::string& why) {
    // A new link, then the old name dropped: unlike a rename, never replaces a file
    // that appeared at the new name meanwhile.
    fs::path aside = AsideName();
    int result = ops_.Link(target_.c_str(), aside.c_str());
    if (result == 0)
        result = ops_.Unlink(target_.c_str());
    else if (errno != EEXIST)
        result = ops_.Rename(target_.c_str(), aside.c_str());  // no hard links here
    if (result != 0) {
        Log::Error("Preferences file " + file_.string() + " is corrupt (" + why +
                   ") and could not be moved aside (" + ErrnoText() + "); starting from defaults.");
        BecomeMemoryOnly("its corrupt file could not be kept aside");
        return;
    }
    std::string error;
    SyncFolder(FolderOf(target_), error);
    Log::Error("Preferences file " + file_.string() + " is corrupt (" + why + "); kept as " +
               aside.string() + ", starting from defaults.");
}

// The game keeps each key at one type; a value of the other type found in the save
// (a hand edit, a damaged file) is kept before it is overwritten.
void FilePreferenceStore::KeepAsideBeforeTypeChange(std::string_view key, bool isNowInt) {
    auto asRead = keysAsRead_.find(key);
    if (asRead == keysAsRead_.end()) return;
    keysAsRead_.erase(asRead);
    const bool isOtherType =
        isNowInt ? values_.strings.count(key) > 0 : values_.ints.count(key) > 0;
    if (!isOtherType || mode_ == Mode::MemoryOnly) return;
    const std::string held =
        isNowInt ? "a text (\"" + values_.strings.find(key)->second + "\")"
                 : "an integer (" + std::to_string(values_.ints.find(key)->second) + ")";
    const fs::path aside = AsideName();
    std::string error;
    // The values as they are now are what the save holds, or what it should.
    const bool isKept =
        ops_.Link(target_.c_str(), aside.c_str()) == 0 || WriteFile(values_.ToJson(), aside, error);
    if (!isKept) {
        Log::Error("Preferences key \"" + std::string(key) + "\" held " + held +
                   " and is overwritten; the values before could not be kept aside (" + error +
                   ").");
        return;
    }
    Log::Error("Preferences key \"" + std::string(key) + "\" held " + held + " where " +
               (isNowInt ? "an integer" : "a text") +
               " is now stored; the values before are kept as " + aside.string() + ".");
}

// Temporary files left by a writer that died mid-save: only this game's own (its
// name pattern, a regular file of this user with mode 0600), and only by the lock's
// owner, so no live writer's file goes.
void FilePreferenceStore::RemoveStaleTemporaries() {
    const std::string prefix = target_.filename().string() + ".tmp-";
    std::error_code ec;
    for (auto it = fs::directory_iterator(FolderOf(target_), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        struct stat info {};
        if (ops_.Lstat(it->path().c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
            (info.st_mode & 07777) == 0600)
            ops_.Unlink(it->path().c_str());
    }
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    KeepAsideBeforeTypeChange(key, true);
    values_.SetInt(key, value);
    Write();
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    KeepAsideBeforeTypeChange(key, false);
    values_.SetString(key, value);
    Write();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    if (auto asRead = keysAsRead_.find(key); asRead != keysAsRead_.end()) keysAsRead_.erase(asRead);
    values_.Delete(key);
    Write();
}

void FilePreferenceStore::DeleteAll() {
    keysAsRead_.clear();
    values_ = {};
    Write();
}

bool FilePreferenceStore::Write() {
    if (mode_ == Mode::MemoryOnly) {
        lastWriteOk_ = false;
        return false;
    }
    std::string error;
    bool ok = WriteFile(values_.ToJson(), target_, error);
    // One line per run of failures keeps a full disk from flooding the log.
    if (!ok && lastWriteOk_ && mode_ != Mode::MemoryOnly)
        Log::Error("Preferences could not be saved to " + file_.string() + ": " + error +
                   "; changes are kept in memory only.");
    if (ok && !lastWriteOk_) Log::Info("Preferences saved to " + file_.string() + " again.");
    lastWriteOk_ = ok;
    return ok;
}

bool FilePreferenceStore::WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ops_.Write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file beside the save, never one that was there: O_EXCL refuses an existing
// name, O_NOFOLLOW a planted symlink.
int FilePreferenceStore::CreateTemporary(std::string& path, std::string& error) {
    if (temporaryCounter_ == 0) temporaryCounter_ = std::random_device{}() | 1u;
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        path = target_.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(temporaryCounter_++);
        const int fd =
            ops_.Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != ELOOP) break;
    }
    error = "cannot create a temporary file in " + FolderOf(target_).string() + " (" + ErrnoText() +
            ")";
    return -1;
}

bool FilePreferenceStore::SyncFolder(const fs::path& folder, std::string& error) {
    const int fd = ops_.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0 || ops_.Fsync(fd) != 0) {
        error = "cannot flush folder " + folder.string() + " (" + ErrnoText() + ")";
        if (fd >= 0) ops_.Close(fd);
        return false;
    }
    ops_.Close(fd);
    return true;
}

bool FilePreferenceStore::WriteFile(const std::string& text, const fs::path& destination,
                                    std::string& error) {
    const fs::path folder = FolderOf(destination);
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create folder " + folder.string() + " (" + ec.message() + ")";
            return false;
        }
    }
    if (mode_ == Mode::Unlocked) {
        TakeLock(false);
        if (mode_ == Mode::MemoryOnly) {
            error = "another running game holds it";
            return false;
        }
    }
    std::string temp;
    const int fd = CreateTemporary(temp, error);
    if (fd < 0) return false;
    bool written = WriteAll(fd, text);
    if (!written)
        error = "cannot write a temporary file in " + folder.string() + " (" + ErrnoText() + ")";
    if (written && ops_.Fsync(fd) != 0) {
        error = "cannot flush " + temp + " (" + ErrnoText() + ")";
        written = false;
    }
    if (ops_.Close(fd) != 0 && written) {
        error = "cannot close " + temp + " (" + ErrnoText() + ")";
        written = false;
    }
    if (written && ops_.Rename(temp.c_str(), destination.c_str()) != 0) {
        error = "cannot replace " + destination.string() + " (" + ErrnoText() + ")";
        written = false;
    }
    if (!written) {
        ops_.Unlink(temp.c_str());  // ours: made by CreateTemporary
        return false;
    }
    return SyncFolder(folder, error);
}

}  // namespace engine
