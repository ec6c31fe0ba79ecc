/*
 * Passes each call straight to the operating system, adding no retries and leaving errno as the
 * call set it.
 */
#include "engine/io/save_file_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

namespace {

class PosixSaveFileOps final : public SaveFileOps {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        return ::open(path, flags, mode);
    }
    // May write fewer bytes than asked; the caller has to compare the result with size and
    // continue.
    ssize_t Write(int fd, const void* data, size_t size) override {
        return ::write(fd, data, size);
    }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    // Rename replaces an existing target in one step, while link fails if the target exists.
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }
    int Link(const char* from, const char* to) override { return ::link(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
    int Flock(int fd, int operation) override { return ::flock(fd, operation); }
    // Lstat describes a symlink itself, not what it points to.
    int Lstat(const char* path, struct stat* out) override { return ::lstat(path, out); }
    int Fstat(int fd, struct stat* out) override { return ::fstat(fd, out); }
};

}  // namespace

SaveFileOps& SaveFileOps::Posix() {
    // Stateless: one shared instance is as good as many.
    static PosixSaveFileOps ops;
    return ops;
}

}  // namespace engine
