/*
 * Bakes the assets once in memory and serves them to the tests by path. BakedBytes searches that
 * one result and LoadBakedGlb parses what it finds, while ExpectedAssetPaths is written out by
 * hand, apart from the baker, so that a file the baker drops or adds is noticed.
 */
#include "tests/tools/asset_baker/baked_assets.h"

#include <gtest/gtest.h>

namespace baker::testing {

const BakeResult& BakedAssets() {
    // Baked on the first call, so a run that never asks pays nothing; references into it stay
    // valid until the program exits.
    static const BakeResult result = AssetBaker::BuildAll();
    return result;
}

const std::vector<std::uint8_t>& BakedBytes(const std::string& path) {
    // Static because a miss returns it by reference.
    static const std::vector<std::uint8_t> kNone;
    for (const auto& file : BakedAssets().files) {
        if (file.path == path) return file.bytes;
    }
    ADD_FAILURE() << "no baked file " << path;
    return kNone;
}

tinygltf::Model LoadBakedGlb(const std::string& path) {
    const auto& bytes = BakedBytes(path);
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    const bool isLoaded = loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                                      static_cast<unsigned int>(bytes.size()));
    // Does not stop the test: after a failure the caller still gets whatever the parser left in
    // the model.
    EXPECT_TRUE(isLoaded) << path << ": " << error;
    return model;
}

// Two characters with 8 files each, 21 sprites and 7 sounds: 44 paths.
std::vector<std::string> ExpectedAssetPaths() {
    std::vector<std::string> paths;
    for (const std::string character : {"abby", "abby_toon"}) {
        paths.push_back("Models/Faces/" + character + "_head.glb");
        paths.push_back("Models/Faces/" + character + "_layout.json");
        for (const std::string part : {"nose", "lip", "eye_l", "eye_r", "eyebrow_l", "eyebrow_r"}) {
            paths.push_back("Models/FaceParts/" + part + "_" + character + ".glb");
        }
    }
    for (const std::string sprite :
         {"hand",         "pointer",     "star",          "star_empty",
          "arrow",        "dot",         "backdrop",      "aim_ring",
          "aim_check",    "aim_cross",   "answer_ring",   "answer_line",
          "button_round", "button_rect", "icon_sound_on", "icon_sound_off",
          "icon_next",    "icon_retry",  "app_icon_192",  "app_icon_512",
          "launch_icon"}) {
        paths.push_back("Sprites/" + sprite + ".png");
    }
    for (const std::string sound :
         {"shoot", "stick", "star", "success", "fail", "button", "music"}) {
        paths.push_back("Audio/" + sound + ".ogg");
    }
    return paths;
}

}  // namespace baker::testing
