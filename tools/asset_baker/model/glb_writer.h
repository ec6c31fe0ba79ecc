#pragma once
// GlbWriter: encodes a Model as binary glTF 2.0. glTF is right-handed with the model's
// front toward +z, so game-space z is mirrored and triangle order flipped on the way out;
// a reader maps file (x, y, z) to game (x, y, -z). Positions and normals are snapped to
// a fine grid and untextured meshes carry no UVs, to keep the download small. Writing
// the bytes to disk is left to the caller.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/asset_baker/model/model.h"

namespace baker {

class GlbWriter {
  public:
    // Empty on failure, with the reason in error.
    static std::vector<std::uint8_t> Encode(const Model& model, std::string& error);
};

}  // namespace baker
