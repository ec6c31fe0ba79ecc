/*
 * Builds small PNG, GLB and WAV files in memory, so tests know every value in them without stored
 * assets. The GLB grows in two halves side by side: raw data goes into one binary buffer while the
 * JSON records where each piece starts. Both are wrapped in headers at the end, once their sizes
 * are final. WriteFile puts any such bytes on disk for tests that need a path.
 */
#include "media_fixtures.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace iotest {

namespace {

void Append(std::vector<std::uint8_t>& out, const void* p, size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Copies the bytes as the host stores them. GLB and WAV are little-endian, so the result is
    // right only on a little-endian machine.
    Append(out, &v, 4);
}
void Append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    Append(out, &v, 2);
}

// Fills up to a multiple of 4: a size of 6 gains two bytes, a size of 8 none.
void Pad4(std::vector<std::uint8_t>& b, std::uint8_t with) {
    while (b.size() % 4) b.push_back(with);
}

// Adds `bytes` as a buffer view and an accessor over it; returns the accessor index.
int AddAccessor(nlohmann::json& gltf, std::vector<std::uint8_t>& bin, const void* bytes,
                size_t size, int componentType, const char* type, size_t count) {
    // Must come before the offset is read below, so that the view starts on a multiple of 4 as its
    // floats need.
    Pad4(bin, 0);
    gltf["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}});
    // Appended after the view is recorded, because the offset there is the buffer's size before
    // these bytes.
    Append(bin, bytes, size);
    gltf["accessors"].push_back({{"bufferView", gltf["bufferViews"].size() - 1},
                                 {"componentType", componentType},
                                 {"type", type},
                                 {"count", count}});
    return static_cast<int>(gltf["accessors"].size()) - 1;
}

// The lowest byte is red, so the left pixel is opaque green and the right one opaque blue.
std::uint32_t TwoPixels(int x, int) {
    return x == 0 ? 0xFF00FF00u : 0xFFFF0000u;
}  // ABGR

}  // namespace

std::vector<std::uint8_t> MakePng(int w, int h, std::uint32_t (*pixel)(int x, int y)) {
    std::vector<std::uint32_t> rgba(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba[static_cast<size_t>(y) * w + x] = pixel(x, y);
    std::vector<std::uint8_t> out;
    // The writer takes a plain C function, so the lambda captures nothing and gets the output
    // vector through the context pointer. The last argument is the length of a row in bytes, 4 for
    // each pixel.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            Append(*static_cast<std::vector<std::uint8_t>*>(ctx), data, size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<std::uint8_t> MakeMouthGlb() {
    using nlohmann::json;
    json gltf = {{"asset", {{"version", "2.0"}}},
                 {"bufferViews", json::array()},
                 {"accessors", json::array()}};
    std::vector<std::uint8_t> bin;
    const float positions[] = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const float uvs[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    // Three numbers for each vertex: smile lifts the first two by 0.5 and moves the last 0.25
    // along z. The blink below lowers the last two by 1.
    const float smile[] = {0, 0.5f, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0.25f};
    const float blink[] = {0, 0, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0};
    // In glTF 5126 means 32-bit floats and 5123 unsigned 16-bit integers, so each must match the
    // type of its array.
    int pos = AddAccessor(gltf, bin, positions, sizeof positions, 5126, "VEC3", 4);
    // glTF requires these bounds for positions. They must follow the array above, where z is 1
    // throughout.
    gltf["accessors"][pos]["min"] = {0, 0, 1};
    gltf["accessors"][pos]["max"] = {1, 1, 1};
    int nrm = AddAccessor(gltf, bin, normals, sizeof normals, 5126, "VEC3", 4);
    int uv = AddAccessor(gltf, bin, uvs, sizeof uvs, 5126, "VEC2", 4);
    int idx = AddAccessor(gltf, bin, indices, sizeof indices, 5123, "SCALAR", 6);
    int t0 = AddAccessor(gltf, bin, smile, sizeof smile, 5126, "VEC3", 4);
    int t1 = AddAccessor(gltf, bin, blink, sizeof blink, 5126, "VEC3", 4);
    std::vector<std::uint8_t> png = MakePng(2, 1, TwoPixels);
    Pad4(bin, 0);
    // An image is read straight from a buffer view and has no accessor, so its view is added by
    // hand.
    gltf["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", png.size()}});
    Append(bin, png.data(), png.size());
    gltf["images"] = {{{"bufferView", gltf["bufferViews"].size() - 1},
                       {"mimeType", "image/png"},
                       {"name", "lips"}}};
    gltf["textures"] = {{{"source", 0}}};
    gltf["materials"] = {
        {{"name", "lipstick"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {1, 0, 0, 1}}, {"baseColorTexture", {{"index", 0}}}}},
         {"doubleSided", true},
         {"extras", {{"shader", "Toon"}, {"_Hue", 0.25}}}}};
    // Targets, weights and names are matched by position: smile is first with weight 0.5, blink
    // second with 0.
    gltf["meshes"] = {{{"name", "mouthMesh"},
                       {"primitives",
                        {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}},
                          {"indices", idx},
                          {"material", 0},
                          {"targets", {{{"POSITION", t0}}, {{"POSITION", t1}}}}}}},
                       {"weights", {0.5, 0}},
                       {"extras", {{"targetNames", {"smile", "blink"}}}}}};
    // The sine and cosine of 45 degrees. As x, y, z, w the quaternion (0, s, 0, s) turns Mouth 90
    // degrees about y.
    const double s = 0.70710678118654752;
    gltf["nodes"] = {{{"name", "Head"}, {"translation", {0, 1, 2}}, {"children", {1}}},
                     {{"name", "Mouth"}, {"mesh", 0}, {"rotation", {0, s, 0, s}}}};
    gltf["scenes"] = {{{"nodes", {0}}}};
    gltf["scene"] = 0;
    // Done before the length is recorded, so the JSON's byteLength equals the size of the binary
    // chunk.
    Pad4(bin, 0);
    gltf["buffers"] = {{{"byteLength", bin.size()}}};

    std::string text = gltf.dump();
    std::vector<std::uint8_t> jsonChunk(text.begin(), text.end());
    // Spaces, because a JSON parser skips them at the end, while zero bytes would be an error.
    Pad4(jsonChunk, ' ');
    std::vector<std::uint8_t> out;
    Append32(out, 0x46546C67);  // "glTF"
    Append32(out, 2);
    // The total counts the 12-byte header and 8 bytes before each chunk: 100 bytes of JSON and 40
    // of data give 12 + 8 + 100 + 8 + 40 = 168.
    Append32(out, static_cast<std::uint32_t>(12 + 8 + jsonChunk.size() + 8 + bin.size()));
    Append32(out, static_cast<std::uint32_t>(jsonChunk.size()));
    Append32(out, 0x4E4F534A);  // "JSON"
    Append(out, jsonChunk.data(), jsonChunk.size());
    Append32(out, static_cast<std::uint32_t>(bin.size()));
    Append32(out, 0x004E4942);  // "BIN"
    Append(out, bin.data(), bin.size());
    return out;
}

// Writes the given format fields as they are and does not compare them with the data, so a test
// can describe any layout. For 16-bit stereo at 44100 the derived fields are 176400 bytes a second
// and 4 bytes a frame.
std::vector<std::uint8_t> MakeWav(int format, int bits, int channels, int rate,
                                  const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    Append(out, "RIFF", 4);
    // Counts everything after this field: 3 bytes of data give 4 + 8 + 16 + 8 + 3 + 1 = 40, in a
    // file of 48.
    Append32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + (data.size() & 1)));
    Append(out, "WAVE", 4);
    Append(out, "fmt ", 4);
    Append32(out, 16);
    Append16(out, static_cast<std::uint16_t>(format));
    Append16(out, static_cast<std::uint16_t>(channels));
    Append32(out, static_cast<std::uint32_t>(rate));
    Append32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Append16(out, static_cast<std::uint16_t>(channels * bits / 8));
    Append16(out, static_cast<std::uint16_t>(bits));
    Append(out, "data", 4);
    // The length without the padding byte: 3 stays 3, or a reader would take the filler for sound.
    Append32(out, static_cast<std::uint32_t>(data.size()));
    Append(out, data.data(), data.size());
    // RIFF chunks take up an even number of bytes.
    if (data.size() & 1) out.push_back(0);
    return out;
}

// Creates missing folders first, since opening a stream does not. An existing file is replaced,
// and the temporary stream closes it before the function returns.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace iotest
