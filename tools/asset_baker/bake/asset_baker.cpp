/*
 * Collects every generated asset in memory as path and bytes, then writes them out in a separate
 * pass. Nothing reaches the disk unless the whole build succeeded, but a failure while writing
 * leaves the earlier files in place. Errors travel as text in the result, and an empty text means
 * success.
 */
#include "tools/asset_baker/bake/asset_baker.h"

#include <fstream>
#include <system_error>

#include "tools/asset_baker/audio/music_track.h"
#include "tools/asset_baker/audio/sound_set.h"
#include "tools/asset_baker/characters/face_layout.h"
#include "tools/asset_baker/characters/head_model.h"
#include "tools/asset_baker/characters/part_models.h"
#include "tools/asset_baker/model/glb_writer.h"
#include "tools/asset_baker/sprites/sprite_set.h"

namespace baker {

namespace {

bool AddModel(BakeResult& result, const std::string& path, const Model& model) {
    std::string error;
    std::vector<std::uint8_t> bytes = GlbWriter::Encode(model, error);
    // Empty bytes are the sign of failure here; the error text only explains it.
    if (bytes.empty()) {
        result.error = "could not encode " + path + ": " + error;
        return false;
    }
    result.files.push_back({path, std::move(bytes)});
    return true;
}

// Adds eight files per character: the head, its layout and six parts. LayoutJson spells the same
// model paths without ".glb", so a change to a folder or name here must be made there too.
bool AddCharacter(BakeResult& result, const CharacterStyle& style) {
    if (!AddModel(result, "Models/Faces/" + style.name + "_head.glb", BuildHeadModel(style)))
        return false;
    const std::string layout = LayoutJson(style);
    result.files.push_back({"Models/Faces/" + style.name + "_layout.json",
                            std::vector<std::uint8_t>(layout.begin(), layout.end())});
    for (FacePartKind kind : kAllFacePartKinds) {
        const std::string path = "Models/FaceParts/" + FileNameOf(kind) + "_" + style.name + ".glb";
        if (!AddModel(result, path, BuildPartModel(kind, style))) return false;
    }
    return true;
}

// Written beside the target and renamed over it, so an interrupted bake never leaves a
// half-written asset behind.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    // Passing an error code makes the filesystem calls report failure through it instead of
    // throwing.
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    if (code) {
        error = "could not create folder " + path.parent_path().string() + ": " + code.message();
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".baking";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffered bytes, so the check below catches a late write error as
    // well as a failed open. The file must also be closed before it is renamed.
    out.close();
    if (!out) {
        std::filesystem::remove(temporary, code);
        error = "could not write " + path.string();
        return false;
    }
    std::filesystem::rename(temporary, path, code);
    if (code) {
        // The message is built before the clean-up, because remove overwrites the code.
        error = "could not replace " + path.string() + ": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace

BakeResult AssetBaker::BuildAll() {
    BakeResult result;
    for (const CharacterStyle& style : {NaturalStyle(), ToonStyle()}) {
        // On failure the result still holds the files made so far, so callers must check IsOk()
        // rather than look for an empty list.
        if (!AddCharacter(result, style)) return result;
    }
    for (auto& file : BuildSprites()) result.files.push_back(std::move(file));
    std::string error;
    for (auto& file : BuildSoundEffects(error)) result.files.push_back(std::move(file));
    // Music is skipped once a sound has failed, so the first error is the one reported.
    if (error.empty()) result.files.push_back(BuildMusicTrack(error));
    if (!error.empty()) result.error = "could not encode " + error;
    return result;
}

BakeResult AssetBaker::BakeInto(const std::filesystem::path& outputDir) {
    BakeResult result = BuildAll();
    if (!result.IsOk()) return result;
    for (const auto& file : result.files) {
        // The error goes straight into the result, which is what turns IsOk() false for the
        // caller.
        if (!WriteFile(outputDir / file.path, file.bytes, result.error)) return result;
    }
    return result;
}

}  // namespace baker
