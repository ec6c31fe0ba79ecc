#include "engine/io/file_preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all of `text` to `fd`, retrying short writes.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(fs::path file) : file_(std::move(file)) {
    Read();
}

fs::path FilePreferenceStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "facesling" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "facesling" / "prefs.json";
    return "prefs.json";
}

void FilePreferenceStore::Read() {
    std::error_code ec;
    // A temp file left by a writer that died mid-write is never the real data.
    fs::remove(fs::path(file_.string() + ".tmp"), ec);
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        Log::Error("Preferences file " + file_.string() +
                   " cannot be read; starting from defaults.");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<PreferenceValues> values = PreferenceValues::FromJson(text.str(), error);
    if (!values) {
        MoveCorruptFileAside(error);
        return;
    }
    values_ = std::move(*values);
}

void FilePreferenceStore::MoveCorruptFileAside(const std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
    for (int n = 1; fs::exists(aside); ++n)
        aside = file_.string() + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        Log::Error("Preferences file " + file_.string() + " is corrupt (" + why +
                   ") and could not be moved aside (" + ec.message() +
                   "); starting from defaults.");
        return;
    }
    Log::Error("Preferences file " + file_.string() + " is corrupt (" + why + "); kept as " +
               aside.string() + ", starting from defaults.");
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    values_.SetInt(key, value);
    Write();
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    Write();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    values_.Delete(key);
    Write();
}

void FilePreferenceStore::DeleteAll() {
    values_ = {};
    Write();
}

bool FilePreferenceStore::Write() {
    std::string error;
    bool ok = WriteFile(values_.ToJson(), error);
    // One line per run of failures keeps a full disk from flooding the log.
    if (!ok && lastWriteOk_)
        Log::Error("Preferences could not be saved to " + file_.string() + ": " + error +
                   "; changes are kept in memory only.");
    if (ok && !lastWriteOk_) Log::Info("Preferences saved to " + file_.string() + " again.");
    lastWriteOk_ = ok;
    return ok;
}

bool FilePreferenceStore::WriteFile(const std::string& text, std::string& error) {
    fs::path folder = file_.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create folder " + folder.string() + " (" + ec.message() + ")";
            return false;
        }
    }
    std::string temp = file_.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temp + " (" + ErrnoText() + ")";
        return false;
    }
    ::fchmod(fd, 0600);
    bool written = WriteAll(fd, text);
    if (!written) error = "cannot write " + temp + " (" + ErrnoText() + ")";
    if (written && ::fsync(fd) != 0) {
        error = "cannot flush " + temp + " (" + ErrnoText() + ")";
        written = false;
    }
    if (::close(fd) != 0 && written) {
        error = "cannot close " + temp + " (" + ErrnoText() + ")";
        written = false;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        error = "cannot replace " + file_.string() + " (" + ErrnoText() + ")";
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(folder)) {
        error = "cannot flush folder " + folder.string() + " (" + ErrnoText() + ")";
        return false;
    }
    return true;
}

}  // namespace engine
