#pragma once
// SaveFileOps: the few file-system calls the file preference store makes to save
// crash-safely and to hold its lock, behind an interface so that a test can record
// them (in order) or make one fail. Posix() is the real thing; each call behaves as
// the system call it is named after (-1 and errno on failure).

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace engine {

class SaveFileOps {
  public:
    virtual ~SaveFileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int Flock(int fd, int operation) = 0;
    virtual int Lstat(const char* path, struct stat* out) = 0;
    virtual int Fstat(int fd, struct stat* out) = 0;

    // The operating system's calls; lives as long as the program.
    static SaveFileOps& Posix();
};

}  // namespace engine
