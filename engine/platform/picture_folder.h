#pragma once
// PictureFolder: where the desktop keeps the player's pictures (XDG's pictures folder,
// else ~/Pictures), and writing one there without ever replacing a file. The
// user-dirs file is read as data, never run: only its "$HOME/..." and absolute forms
// are taken.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/frame_pictures.h"

namespace engine {

struct PictureFolderEnv {
    std::string home;        // $HOME; empty when unset
    std::string configHome;  // $XDG_CONFIG_HOME; empty when unset
    static PictureFolderEnv FromProcess();
};

// The folder a user-dirs.dirs text gives XDG_PICTURES_DIR by its last assignment, when
// that is "$HOME/..." (and there is a home) or an absolute path; empty otherwise.
std::filesystem::path PicturesDirFromUserDirs(std::string_view text, const std::string& home);
// XDG's pictures folder, else ~/Pictures; empty, with `error` saying why, when neither
// can be told (no home and no usable user-dirs file).
std::filesystem::path FindPicturesFolder(const PictureFolderEnv& env, std::string& error);
// Writes `bytes` in `folder` (made when missing) as `name`, or when that is taken as
// name-2.png, name-3.png...: never over a file that is there. The path written, or
// empty with `error` saying what failed and where.
std::filesystem::path WriteNewFile(const std::filesystem::path& folder, const std::string& name,
                                   const std::vector<std::uint8_t>& bytes, std::string& error);
// `path` with the home folder shown as ~.
std::string ShortPlace(const std::filesystem::path& path, const std::string& home);

// The desktop's way to keep a picture: as a PNG file in the pictures folder.
PictureOutcome SavePictureInFolder(const std::filesystem::path& folder, const std::string& name,
                                   const PixelImage& image, const std::string& home);
PictureOutcome SaveInPicturesFolder(const PictureFolderEnv& env, const std::string& name,
                                    const PixelImage& image);

}  // namespace engine
