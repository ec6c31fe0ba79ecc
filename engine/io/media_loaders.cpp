// Resources: loaders for models, images and sounds, and the resolvers that fill the
// render and audio modules' asset fields ("Models/FaceParts/eye#eye" names one mesh
// or material inside a model).
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_handle.h"
#include "engine/audio/audio_decoder.h"
#include "engine/io/file/file_reader.h"
#include "engine/io/gltf_importer.h"
#include "engine/io/image_reader.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_asset.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Logs a failed read itself, so a caller that gets nullopt just returns null and the fault is not
// reported twice.
std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& file, const std::string& name,
                                                   const FileLimit& limit) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file, limit, error);
    if (!bytes) Log::Error(name + ": cannot be read: " + error + ".");
    return bytes;
}

// Drops the folders and the last extension: "Images/face.png" gives "face".
std::string Stem(const std::string& name) {
    return fs::path(name).stem().string();
}

// Reads the file within the model limit, then lets ImportGlb build the object tree. The importer
// only fills `error`, so its message is logged here with the file's name. The result becomes
// shared because mesh and material lookups load the same type through Resources.
std::shared_ptr<SceneObject> LoadModel(Resources&, const fs::path& file, const std::string& name) {
    auto bytes = ReadBytes(file, name, file_limits::kModel);
    if (!bytes) return nullptr;
    std::string error;
    std::unique_ptr<SceneObject> model = ImportGlb(*bytes, name, error);
    if (!model) {
        Log::Error(name + ": " + error);
        return nullptr;
    }
    return std::shared_ptr<SceneObject>(std::move(model));
}

std::shared_ptr<Texture> LoadTexture(Resources&, const fs::path& file, const std::string& name) {
    auto bytes = ReadBytes(file, name, file_limits::kImage);
    if (!bytes) return nullptr;
    std::string error;
    std::optional<DecodedImage> image = ReadImage(*bytes, error);
    if (!image) {
        Log::Error(name + ": " + error);
        return nullptr;
    }
    // Made empty: a texture made at its size is filled with zeros only to be replaced.
    auto texture = std::make_shared<Texture>();
    texture->SetName(Stem(name));
    if (!texture->SetPixels(image->width, image->height, std::move(image->rgba))) return nullptr;
    return texture;
}

// The audio module decodes; the clip keeps the resource path it was asked by.
std::shared_ptr<AudioClip> LoadClip(Resources&, const fs::path& file, const std::string& name) {
    return LoadAudioClipFile(file, name);
}

// Walks a model's renderers; `visit` returns true to stop.
template <class Visit>
bool ForEachRenderer(const SceneObject& o, Visit&& visit) {
    // Goes depth first: an object's own components in order, then its children. A true from
    // `visit` travels up through the recursion and ends the walk. This order decides which part
    // counts as the first when a path names none.
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (auto* r = dynamic_cast<Renderer*>(&o.ComponentAt(i)); r && visit(*r)) return true;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (ForEachRenderer(o.Child(i), visit)) return true;
    return false;
}

// "Models/X#part" -> the model "Models/X" and the inner name "part" (empty: the first).
std::shared_ptr<SceneObject> SplitModelPath(Resources& resources, const std::string& path,
                                            std::string& inner) {
    // Without a "#" the position is npos, and substr(0, npos) below then yields the whole path as
    // the model's.
    size_t hash = path.find('#');
    inner = hash == std::string::npos ? "" : path.substr(hash + 1);
    return resources.Load<SceneObject>(path.substr(0, hash));
}

// What a model path's inner name can pick out of one renderer, and its word in errors.
template <class T>
struct ModelPart;
template <>
struct ModelPart<Mesh> {
    static constexpr const char* kWord = "mesh";
    static std::vector<std::shared_ptr<Mesh>> Of(Renderer& r) {
        if (auto* m = dynamic_cast<MeshRenderer*>(&r)) return {m->SharedMesh()};
        if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(&r)) return {s->SharedMesh()};
        return {};
    }
};
template <>
struct ModelPart<Material> {
    static constexpr const char* kWord = "material";
    static std::vector<std::shared_ptr<Material>> Of(Renderer& r) { return r.SharedMaterials(); }
};

// Fills a mesh or material field with the first one of the model's named inner (any,
// when no name is given).
template <class T>
bool ResolveModelPart(Resources& resources, AssetHandleBase& handle, const std::string& path) {
    auto* field = dynamic_cast<RenderAsset<T>*>(&handle);
    std::string inner;
    std::shared_ptr<SceneObject> model = field ? SplitModelPath(resources, path, inner) : nullptr;
    if (!model) return false;
    std::shared_ptr<T> found;
    ForEachRenderer(*model, [&](Renderer& r) {
        for (std::shared_ptr<T>& part : ModelPart<T>::Of(r)) {
            if (part && (inner.empty() || part->Name() == inner)) {
                found = std::move(part);
                return true;
            }
        }
        return false;
    });
    if (!found) {
        Log::Error("Resource \"" + path + "\" has no " + ModelPart<T>::kWord +
                   (inner.empty() ? "" : " \"" + inner + "\"") + ".");
        return false;
    }
    field->Set(found, path);
    return true;
}

// For assets that are a whole file: the path goes to Load as it is, with no "#" split. A handle of
// another type gives false before anything is loaded.
template <class T>
bool ResolveRenderAsset(Resources& resources, AssetHandleBase& handle, const std::string& path) {
    auto* field = dynamic_cast<RenderAsset<T>*>(&handle);
    std::shared_ptr<T> value = field ? resources.Load<T>(path) : nullptr;
    if (!value) return false;
    field->Set(value, path);
    return true;
}

// Separate from the template above because clips are held by an AudioClipHandle and not by a
// RenderAsset.
bool ResolveClip(Resources& resources, AssetHandleBase& handle, const std::string& path) {
    auto* field = dynamic_cast<AudioClipHandle*>(&handle);
    std::shared_ptr<AudioClip> clip = field ? resources.Load<AudioClip>(path) : nullptr;
    if (!clip) return false;
    field->Set(clip, path);
    return true;
}

}  // namespace

void Resources::AddMediaLoaders() {
    AddLoader<SceneObject>(".glb", LoadModel);
    AddLoader<Texture>(".png", LoadTexture);
    AddLoader<Texture>(".jpg", LoadTexture);
    AddLoader<Sprite>(".png", [](Resources& r, const fs::path&, const std::string& name) {
        std::shared_ptr<Texture> texture = r.Load<Texture>(name);
        return texture ? std::make_shared<Sprite>(Stem(name), texture) : nullptr;
    });
    AddLoader<AudioClip>(".wav", LoadClip);
    AddLoader<AudioClip>(".ogg", LoadClip);
    AddHandleResolver(Mesh::kAssetKind, ResolveModelPart<Mesh>);
    AddHandleResolver(Material::kAssetKind, ResolveModelPart<Material>);
    AddHandleResolver(Texture::kAssetKind, ResolveRenderAsset<Texture>);
    AddHandleResolver(Sprite::kAssetKind, ResolveRenderAsset<Sprite>);
    AddHandleResolver(AudioClipHandle::kAssetKind, ResolveClip);
}

}  // namespace engine
