#pragma once
// BakedFile: one generated asset, as bytes with its path under the output folder.

#include <cstdint>
#include <string>
#include <vector>

namespace baker {

struct BakedFile {
    std::string path;  // relative, forward slashes: "Sprites/star.png"
    std::vector<std::uint8_t> bytes;
};

}  // namespace baker
