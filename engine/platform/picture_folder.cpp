/*
 * Finds the folder where the desktop user keeps pictures and saves an encoded image there under a
 * name not yet in use. SaveInPicturesFolder runs the whole path: the environment gives a home and
 * config folder, the user-dirs text is parsed for a pictures path, and the image is encoded and
 * written to a newly created file. Failures travel as an empty path plus an error text, which the
 * outer functions turn into a PictureOutcome. The functions share no state, so everything they
 * need comes in as arguments.
 */
#include "engine/platform/picture_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;  // the real file is a few hundred
constexpr int kMaxSameNames = 1000;

std::string_view TrimFront(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The value of one assignment, quoted or bare; false when the line is not one the
// file's format allows (text after the closing quote other than a comment).
bool AssignedValue(std::string_view rest, std::string& value) {
    // A quoted value may hold blanks and #: "$HOME/My Pics" # mine gives $HOME/My Pics. A bare
    // value stops at the first blank or #.
    if (!rest.empty() && rest.front() == '"') {
        std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return false;
        value = std::string(rest.substr(1, close - 1));
        std::string_view after = TrimFront(rest.substr(close + 1));
        return after.empty() || after.front() == '#';
    }
    std::size_t end = rest.find_first_of(" \t#");
    value = std::string(rest.substr(0, end));
    return true;
}

// Only a home-relative or absolute path; anything a shell would expand or run is not.
fs::path PathOfValue(const std::string& value, const std::string& home) {
    // Control characters include the carriage return, so a bare value from a file with CRLF line
    // ends is refused. The cast keeps UTF-8 bytes from 0x80 up from counting as negative where
    // char is signed.
    for (char c : value)
        if (c == '`' || c == '\\' || c == '"' || static_cast<unsigned char>(c) < 0x20) return {};
    constexpr std::string_view kHome = "$HOME/";
    if (value.rfind(kHome, 0) == 0) {
        // Leading slashes must go, because joining an absolute path with / would drop the home:
        // with home /home/me, "$HOME//Pics" becomes /home/me/Pics.
        std::string below = value.substr(kHome.size());
        while (!below.empty() && below.front() == '/') below.erase(0, 1);
        // "$HOME/" alone means the folder is switched off: ~/Pictures then.
        if (home.empty() || below.empty() || below.find('$') != std::string::npos) return {};
        return fs::path(home) / below;
    }
    if (value.empty() || value.front() != '/' || value.find('$') != std::string::npos) return {};
    return fs::path(value);
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// A file that can't be opened reads as empty text, and bytes past the cap are ignored.
std::string ReadCapped(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxUserDirsBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The number goes before the last extension: cat.png with n = 2 gives cat-2.png, while n = 1 keeps
// the name as it is.
std::string NumberedName(const std::string& name, int n) {
    if (n <= 1) return name;
    const std::string stem = fs::path(name).stem().string();
    return fmt::format("{}-{}{}", stem, n, fs::path(name).extension().string());
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    // One write may take only part of the bytes, so each pass goes on from done. An interrupted
    // call is retried, and a zero return counts as failure, which keeps the loop from spinning.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

PictureFolderEnv PictureFolderEnv::FromProcess() {
    PictureFolderEnv env;
    if (const char* home = std::getenv("HOME")) env.home = home;
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) env.configHome = config;
    return env;
}

fs::path PicturesDirFromUserDirs(std::string_view text, const std::string& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    fs::path found;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = TrimFront(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.rfind(kKey, 0) != 0) continue;
        // The last assignment is the one that counts, as when the file is sourced.
        std::string value;
        // An unusable last assignment clears an earlier good one, so the caller falls back to its
        // default.
        found =
            AssignedValue(line.substr(kKey.size()), value) ? PathOfValue(value, home) : fs::path();
    }
    return found;
}

fs::path FindPicturesFolder(const PictureFolderEnv& env, std::string& error) {
    const std::string home = IsAbsolute(env.home) ? env.home : std::string();
    // A relative config folder is ignored in favour of .config under the home. An absolute one
    // still works without a home, as long as the file names an absolute pictures path.
    fs::path config = IsAbsolute(env.configHome) ? fs::path(env.configHome)
                      : home.empty()             ? fs::path()
                                                 : fs::path(home) / ".config";
    if (!config.empty()) {
        fs::path dir = PicturesDirFromUserDirs(ReadCapped(config / "user-dirs.dirs"), home);
        if (!dir.empty()) return dir;
    }
    if (home.empty()) {
        error = "no home folder to keep pictures in (HOME is not set to a full path)";
        return {};
    }
    return fs::path(home) / "Pictures";
}

fs::path WriteNewFile(const fs::path& folder, const std::string& name,
                      const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = fmt::format("could not make the folder {}: {}", folder.string(), ec.message());
        return {};
    }
    for (int n = 1; n <= kMaxSameNames; ++n) {
        fs::path file = folder / NumberedName(name, n);
        // O_EXCL: a file that is there (or appears meanwhile) is never opened.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name moves on to the next number; other errors end the search at once.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = fmt::format("could not create {}: {}", file.string(), std::strerror(errno));
            return {};
        }
        bool isWritten = WriteAll(fd, bytes);
        // Saved here because close and unlink may overwrite errno.
        int writeErrno = errno;
        // close stands first so that it runs even after a failed write. Its own failure also makes
        // the save fail.
        isWritten = ::close(fd) == 0 && isWritten;
        if (!isWritten) {
            ::unlink(file.c_str());
            error = fmt::format("could not write {}: {}", file.string(), std::strerror(writeErrno));
            return {};
        }
        return file;
    }
    error =
        fmt::format("{} pictures named {} are already in {}", kMaxSameNames, name, folder.string());
    return {};
}

std::string ShortPlace(const fs::path& path, const std::string& home) {
    const std::string text = path.string();
    if (!IsAbsolute(home) || home == "/") return text;
    // The trailing slash makes the match end at a folder boundary: home /home/me doesn't shorten
    // /home/merry/a.png.
    std::string prefix = home.back() == '/' ? home : home + "/";
    if (text.rfind(prefix, 0) == 0) return "~/" + text.substr(prefix.size());
    return text;
}

PictureOutcome SavePictureInFolder(const fs::path& folder, const std::string& name,
                                   const PixelImage& image, const std::string& home) {
    PictureOutcome o;
    std::vector<std::uint8_t> png = EncodePicture(image, o);
    if (png.empty()) return o;
    std::string error;
    fs::path file = WriteNewFile(folder, name, png, error);
    if (file.empty()) return PictureFailure(std::move(error));
    o.state = PictureOutcome::State::Saved;
    o.place = file.string();
    o.shownPlace = ShortPlace(file, home);
    return o;
}

PictureOutcome SaveInPicturesFolder(const PictureFolderEnv& env, const std::string& name,
                                    const PixelImage& image) {
    std::string error;
    fs::path folder = FindPicturesFolder(env, error);
    if (folder.empty()) return PictureFailure(std::move(error));
    return SavePictureInFolder(folder, name, image, env.home);
}

}  // namespace engine
