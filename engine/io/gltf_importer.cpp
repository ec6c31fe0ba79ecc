#include "engine/io/gltf_importer.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

#include "engine/io/gltf_model_builder.h"
#include "engine/io/json_depth.h"
#include "engine/io/tinygltf_config.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// The extensions this importer reads; a file that requires any other is refused.
bool IsKnownExtension(const std::string& name) {
    return name == "KHR_materials_unlit";
}

// The JSON chunk of a binary glTF, or the whole input when it is not one (the
// library's own checks then say what is wrong).
std::span<const std::uint8_t> JsonChunk(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) return bytes;
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    return bytes.subspan(20, std::min<size_t>(length, bytes.size() - 20));
}

// Keeps the encoded bytes of an image from a data URI (the library decoded them); an
// image in a buffer view is read by the builder, which checks the view against its
// buffer first (the library hands over its bytes unchecked).
bool KeepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    image->width = image->height = -1;
    return true;
}

// Every file callback refuses: a model may not reach files beside or outside it.
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string NoExpand(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "external file \"" + path + "\" refused (models must be self-contained)\n";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the file holds that the game does not use, for one warning; empty when none.
std::string SkippedParts(const tinygltf::Model& model) {
    std::vector<std::string> parts;
    if (!model.skins.empty())
        parts.push_back(Counted(model.skins.size(), "skin", "skins") + " (drawn in rest pose)");
    if (!model.animations.empty())
        parts.push_back(Counted(model.animations.size(), "animation", "animations"));
    if (!model.cameras.empty())
        parts.push_back(Counted(model.cameras.size(), "camera", "cameras") +
                        " (the scene has its own)");
    if (!model.lights.empty())
        parts.push_back(Counted(model.lights.size(), "light", "lights") +
                        " (the scene has its own)");
    size_t otherTextures = 0;
    for (const tinygltf::Material& m : model.materials)
        otherTextures += (m.normalTexture.index >= 0) + (m.occlusionTexture.index >= 0) +
                         (m.emissiveTexture.index >= 0) +
                         (m.pbrMetallicRoughness.metallicRoughnessTexture.index >= 0);
    if (otherTextures > 0)
        parts.push_back(Counted(otherTextures,
                                "normal, occlusion, emissive or metal/roughness texture",
                                "normal, occlusion, emissive or metal/roughness textures"));
    for (const std::string& name : model.extensionsUsed) {
        bool isNamedAbove = name == "KHR_lights_punctual" && !model.lights.empty();
        if (!IsKnownExtension(name) && !isNamedAbove) parts.push_back("extension " + name);
    }
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// Parses and checks the file; false with `error` set when it cannot be used.
bool Parse(std::span<const std::uint8_t> bytes, const std::string& name, tinygltf::Model& model,
           std::string& error) {
    if (bytes.size() > 0xFFFFFFFFu) {
        error = "the file is too large";
        return false;
    }
    // tinygltf's parser recurses once per level: deep JSON is refused before it runs.
    const std::span<const std::uint8_t> json = JsonChunk(bytes);
    std::string depthError;
    if (!CheckJsonDepth({reinterpret_cast<const char*>(json.data()), json.size()}, depthError)) {
        error = "its JSON: " + depthError;
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepEncodedImage, nullptr);
    loader.SetFsCallbacks({NoFileExists, NoExpand, NoRead, NoWrite, nullptr});
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        error = "not a readable glTF binary: " + (err.empty() ? std::string("unknown fault") : err);
        return false;
    }
    for (const std::string& required : model.extensionsRequired)
        if (!IsKnownExtension(required)) {
            error = "it requires the glTF extension " + required + ", which the game cannot read";
            return false;
        }
    if (std::string skipped = SkippedParts(model); !skipped.empty())
        Log::Warning(name + ": skipped what the game does not use: " + skipped + ".");
    return true;
}

std::unique_ptr<SceneObject> Import(std::span<const std::uint8_t> bytes, const std::string& name,
                                    std::string& error) {
    tinygltf::Model model;
    if (!Parse(bytes, name, model, error)) return nullptr;
    std::string stem = std::filesystem::path(name).stem().string();
    GltfModelBuilder builder(model, name);
    std::unique_ptr<SceneObject> root = builder.Build(stem.empty() ? "Model" : stem);
    if (!root) error = builder.Error().empty() ? "the model could not be built" : builder.Error();
    return root;
}

// Nothing a library throws on a hostile file gets past here: it becomes this file's
// one error (tinygltf reads some malformed buffers with vector::at).
template <class Result, class Step>
Result Guarded(std::string& error, Step&& step) {
    error.clear();
    try {
        return step();
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
    } catch (const std::exception& e) {
        error = std::string("not a readable glTF binary: ") + e.what();
    } catch (...) {
        error = "not a readable glTF binary: unknown fault";
    }
    return Result{};
}

}  // namespace

std::unique_ptr<SceneObject> ImportGlb(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string& error) {
    return Guarded<std::unique_ptr<SceneObject>>(error, [&] { return Import(bytes, name, error); });
}

std::vector<std::shared_ptr<Mesh>> ImportGlbMeshes(std::span<const std::uint8_t> bytes,
                                                   const std::string& name, std::string& error) {
    return Guarded<std::vector<std::shared_ptr<Mesh>>>(error, [&] {
        tinygltf::Model model;
        if (!Parse(bytes, name, model, error)) return std::vector<std::shared_ptr<Mesh>>{};
        GltfModelBuilder builder(model, name);
        std::vector<std::shared_ptr<Mesh>> meshes = builder.BuildEveryMesh();
        error = builder.Error();
        return meshes;
    });
}

}  // namespace engine
