#pragma once
// FaceModels: an artist's head, six part models and layout for one new face, read from
// a folder and checked against what the game needs of them (node names, the surface
// collider, blend shapes, the materials the colour effects shift). Each problem is a
// sentence naming the file and what to change. Writing the face is FacePrefab's job.
//
// The folder holds head.glb, nose.glb, lip.glb, eye_l.glb, eye_r.glb, eyebrow_l.glb,
// eyebrow_r.glb and layout.json (where each part sits on the head).

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"

namespace facetool {

// One of the six parts, in the game's part type order.
struct PartKind {
    const char* part;  // file and layout name: "eye_l"
    const char* type;  // the game's part type: "Eye_Left"
};
inline constexpr std::array<PartKind, 6> kPartKinds{{{"nose", "Nose"},
                                                     {"lip", "Mouth"},
                                                     {"eye_l", "Eye_Left"},
                                                     {"eye_r", "Eye_Right"},
                                                     {"eyebrow_l", "Eyebrow_Left"},
                                                     {"eyebrow_r", "Eyebrow_Right"}}};

// Where one part sits on the head, in head-local game space (doubles, as the layout's
// decimals are written, so the template's numbers come out exact).
struct PartPlace {
    std::array<double, 3> position{};
    std::array<double, 3> rotation{};  // Euler degrees
    std::array<double, 3> scale{1, 1, 1};
    std::array<double, 3> surfaceNormal{};
    std::array<double, 2> answerSize{};  // the answer ring's width and height
};

struct FaceModels {
    std::string name;
    std::filesystem::path folder;
    std::array<std::vector<std::uint8_t>, 7> files;  // head, then the parts in order
    nlohmann::ordered_json layout;                   // as the artist wrote it, keys in their order
    std::array<PartPlace, 6> places;
    // Paths inside each model (from its import root) of what the prefab points at.
    std::string headSkinPath, headSkinComponent, surfaceMesh;
    std::array<std::string, 6> meshPaths;  // the part's own renderer: "Nose", "Eye/Eyeball/Iris"
    std::array<std::string, 6> meshComponents;
    std::string eyeballPath[2], eyelidPath[2];  // left, right
};

// A face name becomes file names: letters, digits and underscores, 1 to 64 of them.
bool IsSafeFaceName(const std::string& name);

// Reads and checks the folder. Problems found go to `problems`; the result is usable
// only when none were found. Warnings (usable, but worth fixing) go to `warnings`.
FaceModels ReadFaceModels(const std::string& name, const std::filesystem::path& folder,
                          std::vector<std::string>& problems, std::vector<std::string>& warnings);

}  // namespace facetool
