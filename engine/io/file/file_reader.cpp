#include "engine/io/file/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// `size` empty: a stream, whose size shows only once the limit is passed.
std::string TooLarge(const std::filesystem::path& file, const std::string& size,
                     const FileLimit& limit) {
    return file.string() + ": " + (size.empty() ? "more" : size + " is more") + " than the " +
           limit.kind + " limit of " + ByteSizeText(limit.maxBytes);
}

std::string FileTypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Appends to `out` until end of file, never past `limit` bytes (one more is asked for,
// to tell "exactly at the limit" from "beyond it").
template <class Buffer>
bool ReadBounded(int fd, const std::filesystem::path& file, const FileLimit& limit, Buffer& out,
                 std::string& error) {
    char chunk[64 * 1024];
    for (;;) {
        const std::uint64_t room = limit.maxBytes + 1 - out.size();
        const size_t want = room < sizeof chunk ? static_cast<size_t>(room) : sizeof chunk;
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0) return true;
        if (out.size() + static_cast<std::uint64_t>(n) > limit.maxBytes) {
            error = TooLarge(file, "", limit);
            return false;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
}

template <class Buffer>
std::optional<Buffer> ReadInto(const std::filesystem::path& file, const FileLimit& limit,
                               std::string& error) {
    // Non-blocking open: a pipe with no writer must not hang a loader that refuses it.
    FileDescriptor in;
    in.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in.fd < 0) {
        error = file.string() + ": cannot be opened (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    const bool isRegular = S_ISREG(info.st_mode);
    if (S_ISDIR(info.st_mode) || (!isRegular && limit.isRegularOnly)) {
        error = file.string() + ": is " + FileTypeName(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    const std::uint64_t size = isRegular ? static_cast<std::uint64_t>(info.st_size) : 0;
    if (size > limit.maxBytes) {
        error = TooLarge(file, ByteSizeText(size), limit);
        return std::nullopt;
    }
    // Streams wait for their writer from here on.
    const int flags = ::fcntl(in.fd, F_GETFL);
    if (flags >= 0) ::fcntl(in.fd, F_SETFL, flags & ~O_NONBLOCK);
    Buffer out;
    out.reserve(static_cast<size_t>(size));
    if (!ReadBounded(in.fd, file, limit, out, error)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                       const FileLimit& limit, std::string& error) {
    return ReadInto<std::vector<std::uint8_t>>(file, limit, error);
}

std::optional<std::string> ReadWholeTextFile(const std::filesystem::path& file,
                                             const FileLimit& limit, std::string& error) {
    return ReadInto<std::string>(file, limit, error);
}

std::string ByteSizeText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    // Whole tenths, rounded down, without the locale's decimal mark.
    const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    std::uint64_t unitBytes = 1024;
    int unit = 0;
    while (unit < 5 && bytes / unitBytes >= 1024) {
        unitBytes *= 1024;
        ++unit;
    }
    const std::uint64_t whole = bytes / unitBytes;
    const std::uint64_t tenths = (bytes % unitBytes) * 10 / unitBytes;
    return std::to_string(whole) + "." + std::to_string(tenths) + " " + units[unit];
}

}  // namespace engine
