#pragma once
// FilePreferenceStore: the desktop store, one JSON file written through on every set
// (a fresh temporary file beside it, created exclusively with mode 0600, fsynced and
// renamed over the save, then the folder fsynced), so a crash or power cut leaves the
// old or the new file, never a part of one. The first instance on a save holds an
// advisory lock on "<save>.lock" for its lifetime; another one plays on with its
// progress in memory and says so once. A save path that is not a regular file is left
// untouched; a symlinked save is written through to its target. A corrupt file, and a
// value about to be overwritten by one of another type, is kept aside under a new
// name. Choosing the path (--prefs) is left to the app.

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/io/memory_preference_store.h"
#include "engine/io/save_file_ops.h"

namespace engine {

class FilePreferenceStore final : public MemoryPreferenceStore {
  public:
    // Reads `file` if it exists; its folder is created on the first write. `ops`
    // (the system's by default) must outlive the store.
    explicit FilePreferenceStore(std::filesystem::path file,
                                 SaveFileOps& ops = SaveFileOps::Posix());
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    // $XDG_DATA_HOME/facesling/prefs.json, else ~/.local/share/facesling/prefs.json,
    // else prefs.json in the working folder.
    static std::filesystem::path DefaultPath();

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Writes the current values again; false when the file cannot be written (the
    // values stay in memory either way).
    bool Save() override { return Write(); }

    // The path given, and the file written (the same unless the path is a symlink).
    const std::filesystem::path& FilePath() const { return file_; }
    const std::filesystem::path& TargetPath() const { return target_; }
    bool LastWriteSucceeded() const { return lastWriteOk_; }
    // True when this store writes nothing: another instance holds the save, or the
    // path is not a file it may replace.
    bool IsMemoryOnly() const { return mode_ == Mode::MemoryOnly; }

  private:
    enum class Mode {
        Unlocked,   // the lock could not be taken yet (no folder, say): it is tried again
        Owner,      // holds the lock: the only writer
        MemoryOnly  // writes nothing, for the store's lifetime
    };
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNanos = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    void Read();
    bool CheckSavePath();
    void TakeLock(bool isAtStart);
    FileIdentity IdentityOf(const std::filesystem::path& path);
    void BecomeMemoryOnly(const std::string& why);
    void MoveCorruptFileAside(const std::string& why);
    void KeepAsideBeforeTypeChange(std::string_view key, bool isNowInt);
    std::filesystem::path AsideName() const;
    void RemoveStaleTemporaries();
    bool Write();
    // Writes `text` to `destination` crash-safely (temporary file, fsync, rename,
    // fsync of the folder).
    bool WriteFile(const std::string& text, const std::filesystem::path& destination,
                   std::string& error);
    bool WriteAll(int fd, const std::string& text);
    int CreateTemporary(std::string& path, std::string& error);
    bool SyncFolder(const std::filesystem::path& folder, std::string& error);

    std::filesystem::path file_;    // as given
    std::filesystem::path target_;  // with symlinks resolved: the file written
    SaveFileOps& ops_;
    Mode mode_ = Mode::Unlocked;
    int lockFd_ = -1;
    FileIdentity readIdentity_;  // the save as it was read at start
    // Keys that still hold what the save held: a type change of one of those is
    // damage in the file; of others, the caller's choice.
    std::set<std::string, std::less<>> keysAsRead_;
    unsigned temporaryCounter_ = 0;
    bool lastWriteOk_ = true;
};

}  // namespace engine
