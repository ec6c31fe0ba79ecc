#pragma once
// AssetBaker: generates every asset of the game (models, layouts, sprites, sounds) and
// writes them under an output folder. The same build always writes the same bytes: fixed
// seeds, no clocks. What the assets look like is up to the builders it calls.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/asset_baker/bake/baked_file.h"

namespace baker {

struct BakeResult {
    std::vector<BakedFile> files;  // what was (or would be) written
    std::string error;             // empty when everything worked
    bool IsOk() const { return error.empty(); }
};

class AssetBaker {
  public:
    // Every asset in memory, in a fixed order.
    static BakeResult BuildAll();
    // BuildAll, then writes each file (creating folders); stops at the first failure,
    // naming the file.
    static BakeResult BakeInto(const std::filesystem::path& outputDir);
};

}  // namespace baker
