/*
 * Tests the run's output paths by trying them out before play. For each path that was given, the
 * folder is looked up, then any file already there is opened for writing, and last a probe file is
 * created in the folder. The first failure ends the check and becomes the message, led by the flag
 * and path; an empty string means that no test failed.
 */
#include "game/app/output_path_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

const char* TypeName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

// A file created and removed again: the one sure test that a folder takes new files
// (permissions, a read-only mount, a full quota, root on /proc all answer it).
std::string ProbeFolder(const fs::path& folder) {
    // Mode "wx" creates the file only when the name is free, so a file that is already there is
    // not overwritten. A taken name gives EEXIST and moves on to the next number; any other error
    // is the folder's answer.
    for (int n = 0; n < 100; ++n) {
        const fs::path probe = folder / (".facesling-write-check-" + std::to_string(n));
        std::FILE* f = std::fopen(probe.c_str(), "wx");
        if (f) {
            std::fclose(f);
            std::error_code ec;
            fs::remove(probe, ec);
            return "";
        }
        if (errno != EEXIST) return std::strerror(errno);
    }
    return std::strerror(EEXIST);
}

std::string CheckOutputFile(const char* flag, const std::string& path) {
    if (path.empty()) return "";
    const fs::path file(path);
    // A bare name such as run.txt has an empty parent path and means the working directory.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = std::string(flag) + " " + path + ": ";
    std::error_code ec;
    // With the error_code overload a failed lookup comes back as a status instead of an exception,
    // and the two tests below turn it into a message.
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus))
        return prefix + "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus))
        return prefix + folder.string() + " is " + TypeName(folderStatus.type()) + ", not a folder";
    const fs::file_status fileStatus = fs::status(file, ec);
    // A path that exists must be a regular file: /dev/null, for one, is refused as "a device".
    if (fs::exists(fileStatus) && !fs::is_regular_file(fileStatus))
        return prefix + "it is " + std::string(TypeName(fileStatus.type())) + ", not a file";
    if (fs::exists(fileStatus)) {
        // Opened for update, not truncated: the old file stays as it is until the end.
        std::FILE* f = std::fopen(file.c_str(), "r+");
        if (!f) return prefix + "it cannot be written (" + std::strerror(errno) + ")";
        std::fclose(f);
    }
    // Asked even when the file exists and opened well, so a folder that takes no new files is
    // refused either way.
    if (std::string why = ProbeFolder(folder); !why.empty())
        return prefix + "the folder " + folder.string() + " cannot be written (" + why + ")";
    return "";
}

}  // namespace

std::string CheckOutputPaths(const AppOptions& options) {
    if (std::string e = CheckOutputFile("--record", options.recordPath); !e.empty()) return e;
    if (std::string e = CheckOutputFile("--screenshot", options.screenshotPath); !e.empty())
        return e;
    return CheckOutputFile("--probe", options.probePath);
}

}  // namespace game
