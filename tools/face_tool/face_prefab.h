#pragma once
// FacePrefab: turns checked face models (face_models.h) into the face template the game
// loads (Prefabs/Faces/NAME.json: the Face root with its colour changers, the head with
// its FaceBase, input and surface collider, six FaceParts placed as the layout says,
// answer rings) and writes it, the layout and the models into an assets folder.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/face_tool/face_models.h"

namespace facetool {

// The face template as JSON, keys in the order the shipped templates keep them.
nlohmann::ordered_json MakeFacePrefab(const FaceModels& face);

// The layout as the game's tools keep it (Models/Faces/NAME_layout.json): the artist's,
// with the character and model paths filled in.
nlohmann::ordered_json MakeFaceLayout(const FaceModels& face);

// Writes the models, layout and template under `assetsRoot`; the paths written go to
// `written`. False with `error` set when a file cannot be written.
bool WriteFace(const FaceModels& face, const std::filesystem::path& assetsRoot,
               std::vector<std::string>& written, std::string& error);

}  // namespace facetool
