#pragma once
// Shared by the baker's tests: one in-memory bake for the whole run, lookup of a file by
// path, and glTF parsing of a baked model.

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "tools/asset_baker/bake/asset_baker.h"

namespace baker::testing {

// Built once; every test reads the same result.
const BakeResult& BakedAssets();
// The bytes of a baked file, or empty (with a test failure) if there is none.
const std::vector<std::uint8_t>& BakedBytes(const std::string& path);
// Parses a baked .glb; fails the test with tinygltf's message if it cannot.
tinygltf::Model LoadBakedGlb(const std::string& path);

// Every file the game expects from the baker.
std::vector<std::string> ExpectedAssetPaths();

}  // namespace baker::testing
