// facesling_bake: writes every generated asset of the game into a folder (default: the
// repository's assets/), listing each file with its size.

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/asset_baker/bake/asset_baker.h"

// Returns 1 when the bake reports an error. CLI11_PARSE returns from main by itself, on bad
// arguments as well as after --help, so in those cases nothing is baked.
int main(int argc, char** argv) {
    CLI::App app{"Generates Facesling's models, sprites and sounds, reproducibly."};
    std::string outputDir = FACESLING_DEFAULT_ASSETS_DIR;
    bool isQuiet = false;
    app.add_option("--out", outputDir, "Folder to write the assets into")->capture_default_str();
    app.add_flag("--quiet", isQuiet, "Print nothing but errors");
    CLI11_PARSE(app, argc, argv);

    const baker::BakeResult result = baker::AssetBaker::BakeInto(outputDir);
    if (!result.IsOk()) {
        std::fprintf(stderr, "facesling_bake: %s\n", result.error.c_str());
        return 1;
    }
    if (!isQuiet) {
        // Sizes come from the bytes the bake returned in memory, not from reading the folder back.
        // With --quiet the listing is skipped and only the exit status reports success.
        size_t total = 0;
        for (const auto& file : result.files) {
            std::printf("%9zu  %s\n", file.bytes.size(), file.path.c_str());
            total += file.bytes.size();
        }
        std::printf("%9zu  total, %zu files in %s\n", total, result.files.size(),
                    outputDir.c_str());
    }
    return 0;
}
