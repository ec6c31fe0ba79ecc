// facesling_face: makes a new face in one command from an artist's head model, six
// part models and a layout (see tools/asset_baker/README.md): checks them, then writes
// the models, the layout and the face template into the assets folder.
//   facesling_face --face NAME --from DIR [--out ASSETS]

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/face_tool/face_models.h"
#include "tools/face_tool/face_prefab.h"

int main(int argc, char** argv) {
    CLI::App app{"Makes a new Facesling face from an artist's models."};
    std::string name, from, out = FACESLING_DEFAULT_ASSETS_DIR;
    app.add_option("--face", name, "The face's name (letters, digits, _)")->required();
    app.add_option("--from", from, "Folder with head.glb, the six part models and layout.json")
        ->required();
    app.add_option("--out", out, "Assets folder to write into")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    if (!facetool::IsSafeFaceName(name)) {
        std::fprintf(stderr,
                     "facesling_face: \"%s\" cannot name a face: use letters, digits "
                     "and _ only\n",
                     name.c_str());
        return 2;
    }
    std::vector<std::string> problems, warnings;
    facetool::FaceModels face = facetool::ReadFaceModels(name, from, problems, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "error: %s\n", p.c_str());
        std::fprintf(stderr, "facesling_face: %zu problems in %s; nothing was written\n",
                     problems.size(), from.c_str());
        return 1;
    }
    std::vector<std::string> written;
    std::string error;
    if (!facetool::WriteFace(face, out, written, error)) {
        std::fprintf(stderr, "facesling_face: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& path : written) std::printf("wrote %s/%s\n", out.c_str(), path.c_str());
    std::printf(
        "Face \"%s\" is ready: add \"%s\" to Define::COMMON_CHARACTER_NAMES in "
        "game/data/define.cpp to play it.\n",
        name.c_str(), name.c_str());
    return 0;
}
