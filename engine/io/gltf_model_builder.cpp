/*
 * Turns a parsed glTF model into a tree of scene objects with meshes, materials and textures.
 * Build walks the scene's nodes depth first through Node; a node with a mesh asks MeshAt, which
 * sorts its primitives by material, joins each group in a Geometry and turns that into a Part.
 * Meshes, materials and images are cached under their glTF index, so nodes that name the same one
 * share it. The first failure is kept in error_ and unwinds the whole build through false and null
 * returns, while an unreadable image costs only its texture and a warning. Each step that reads
 * spatial data applies the z mirror itself, so a new one must do so too.
 */
#include "engine/io/gltf_model_builder.h"

#include <algorithm>
#include <set>

#include "engine/io/image_reader.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

namespace {

// Node recurses once per level, so this bounds its stack use. A scene's own nodes are at depth 0
// and depth 64 still passes.
constexpr int kMaxDepth = 64;

// glTF is right-handed with +z towards the viewer; the game looks down +z.
Vec3 Mirror(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// A mode of -1 counts as left unset, for which glTF's default is triangles. Strips and fans are
// not accepted either.
bool IsTriangles(const tinygltf::Primitive& p) {
    return p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1;
}

}  // namespace

GltfModelBuilder::GltfModelBuilder(const tinygltf::Model& model, std::string resourceName)
    : m_(model), accessors_(model), resourceName_(std::move(resourceName)) {
    // The caches get their full size here, one slot per glTF index. MeshAt hands out pointers into
    // meshes_, so it must not be resized later.
    meshes_.resize(m_.meshes.size());
    isMeshBuilt_.resize(m_.meshes.size());
    materials_.resize(m_.materials.size());
    textures_.resize(m_.images.size());
    isNodeUsed_.resize(m_.nodes.size());
}

// The scene's nodes hang under one extra object named rootName, even when there is a single node.
// Call it once per builder: the marks in isNodeUsed_ stay set, so a second walk would refuse the
// same nodes. On failure the partly built tree is freed with root.
std::unique_ptr<SceneObject> GltfModelBuilder::Build(const std::string& rootName) {
    auto root = std::make_unique<SceneObject>(rootName);
    std::vector<int> nodes;
    // A file that names no default scene gets scene 0. An index past the last scene falls through
    // to the search for parentless nodes.
    int sceneIndex = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (sceneIndex < static_cast<int>(m_.scenes.size())) {
        nodes = m_.scenes[sceneIndex].nodes;
    } else {
        // No scene: every node that is no one's child is a root.
        std::set<int> children;
        // With node 0 holding children 1 and 2, and node 3 holding none, the set is {1, 2} and the
        // roots are 0 and 3. Nodes that form a closed ring are all children, so none of them
        // becomes a root.
        for (auto& n : m_.nodes) children.insert(n.children.begin(), n.children.end());
        for (int i = 0; i < static_cast<int>(m_.nodes.size()); ++i)
            if (!children.count(i)) nodes.push_back(i);
    }
    for (int n : nodes) {
        auto child = Node(n, 0);
        if (!child) return nullptr;
        root->AdoptDetachedChild(std::move(child));
    }
    return root;
}

// Stops at the first mesh that fails and still returns those before it, so the caller has to look
// at Error() as well as the result. Materials and their textures are built along the way, because
// BuildPart asks for them.
std::vector<std::shared_ptr<Mesh>> GltfModelBuilder::BuildEveryMesh() {
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < static_cast<int>(m_.meshes.size()); ++i) {
        const std::vector<Part>* parts = nullptr;
        if (!MeshAt(i, parts)) break;
        for (const Part& part : *parts) meshes.push_back(part.mesh);
    }
    return meshes;
}

// Keeps the first message, the one nearest the cause, and ignores later ones. It returns false so
// that a bool method can fail in one statement; methods that return a pointer call it and then
// return null.
bool GltfModelBuilder::Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
}

// The budget is shared by the whole model and only shrinks. Since MeshAt caches its result, a mesh
// placed by many nodes is charged once. A refused charge takes nothing.
bool GltfModelBuilder::Charge(long long vertices, const std::string& what) {
    if (vertices < 0 || static_cast<std::size_t>(vertices) > verticesLeft_)
        return Fail(what + ": the model holds more than " + std::to_string(kMaxVertices) +
                    " vertices in all");
    verticesLeft_ -= static_cast<std::size_t>(vertices);
    return true;
}

// Compares the accessor's declared count without reading its data, so a mismatch costs no
// allocation.
bool GltfModelBuilder::CountIs(int accessor, size_t count, const std::string& what) {
    const long long actual = accessors_.Count(accessor);
    // A missing accessor is left to the read, which says so.
    if (actual < 0 || static_cast<unsigned long long>(actual) == count) return true;
    return Fail(what + ": " + std::to_string(actual) + " elements for " + std::to_string(count) +
                " vertices");
}

// Mirrors each element, which suits positions, normals and morph deltas alike: the difference of
// two mirrored points is the mirrored difference. The size of out becomes the accessor's count
// whatever it was before, so callers compare it with their vertex count. On failure out is left as
// it was.
bool GltfModelBuilder::ReadVec3s(int accessor, const std::string& what, std::vector<Vec3>& out) {
    std::vector<float> f;
    std::string why;
    if (!accessors_.ReadFloats(accessor, 3, f, why)) return Fail(what + ": " + why);
    out.resize(f.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) out[i] = Mirror({f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
    return true;
}

// The cache is keyed by image, not by texture, so two textures with the same source share one
// Texture object. Null means no texture and does not fail the build.
std::shared_ptr<Texture> GltfModelBuilder::TextureAt(int textureIndex) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m_.textures.size())) return nullptr;
    int source = m_.textures[textureIndex].source;
    if (source < 0 || source >= static_cast<int>(m_.images.size())) return nullptr;
    if (textures_[source]) return textures_[source];
    const tinygltf::Image& image = m_.images[source];
    std::string why;
    // Images in the binary chunk are read here, with their view checked; the importer
    // keeps only those a data URI held.
    std::span<const std::uint8_t> bytes = image.image;
    std::optional<DecodedImage> decoded;
    // A negative view means the bytes kept from a data URI are used. Otherwise ReadView must first
    // point bytes at the checked view; if it refuses, decoded stays empty and why holds the reason
    // for the warning.
    if (image.bufferView < 0 || accessors_.ReadView(image.bufferView, bytes, why))
        decoded = ReadImage(bytes, why);
    if (!decoded) {
        Log::Warning(resourceName_ + ": image " + std::to_string(source) + " skipped: " + why);
        return nullptr;
    }
    std::string name = image.name.empty() ? "image" + std::to_string(source) : image.name;
    auto texture = std::make_shared<Texture>();  // not made at its size: no zeros to replace
    texture->SetName(name);
    if (!texture->SetPixels(decoded->width, decoded->height, std::move(decoded->rgba)))
        return nullptr;
    textures_[source] = texture;
    return texture;
}

// A missing or out of range index gives a new Standard material on each call, so parts without a
// material do not share one. A valid index gives the cached object, and a change to it shows on
// every part that uses it.
std::shared_ptr<Material> GltfModelBuilder::MaterialAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_.materials.size()))
        return std::make_shared<Material>("Standard");
    if (materials_[index]) return materials_[index];
    const tinygltf::Material& g = m_.materials[index];
    // The "shader" extra picks the game's shader; an unlit glTF material draws unlit.
    std::string shader = g.extensions.count("KHR_materials_unlit") ? "Unlit" : "Standard";
    // The extra wins over the unlit extension, but only when it is a string naming a shader the
    // engine knows; any other value leaves the choice made above.
    if (g.extras.Has("shader") && g.extras.Get("shader").IsString() &&
        Material::IsKnownShader(g.extras.Get("shader").Get<std::string>()))
        shader = g.extras.Get("shader").Get<std::string>();
    auto material = std::make_shared<Material>(shader);
    material->SetName(g.name);
    // glTF's factor is linear; the engine's colours are display values.
    const std::vector<double>& c = g.pbrMetallicRoughness.baseColorFactor;
    if (c.size() == 4)
        material->SetMainColor(
            Color::LinearToDisplay({static_cast<float>(c[0]), static_cast<float>(c[1]),
                                    static_cast<float>(c[2]), static_cast<float>(c[3])}));
    // TextureAt gives null for index -1 and for an image that could not be read, so the material
    // is still made.
    material->SetMainTexture(TextureAt(g.pbrMetallicRoughness.baseColorTexture.index));
    // Other alpha modes, MASK among them, leave the render queue as the material set it.
    if (g.alphaMode == "BLEND") material->SetRenderQueue(Material::kTransparentDefaultQueue);
    if (g.doubleSided)
        material->SetInt(Material::kCullProperty, static_cast<int>(Material::Cull::None));
    // Numeric extras are shader parameters ("_Glossiness": 0.2).
    if (g.extras.IsObject())
        for (const std::string& key : g.extras.Keys())
            if (g.extras.Get(key).IsNumber())
                material->SetFloat(key, static_cast<float>(g.extras.Get(key).GetNumberAsDouble()));
    materials_[index] = material;
    return material;
}

// The pointer given out stays valid while the builder lives, as meshes_ keeps its size.
bool GltfModelBuilder::MeshAt(int index, const std::vector<Part>*& out) {
    if (index < 0 || index >= static_cast<int>(m_.meshes.size()))
        return Fail("mesh " + std::to_string(index) + " does not exist");
    // A separate flag is needed because an empty part list is a valid result: a mesh of only lines
    // or points has no parts. The flag is set after success alone, since a failed BuildMesh may
    // leave some parts behind.
    if (!isMeshBuilt_[index]) {
        if (!BuildMesh(m_.meshes[index], index, meshes_[index])) return false;
        isMeshBuilt_[index] = true;
    }
    out = &meshes_[index];
    return true;
}

// Appends one primitive to the geometry of its material group. Positions, normals, uvs, colours
// and each target's deltas must grow by the same n vertices, so attributes the primitive lacks are
// filled with placeholders. After a false return the geometry may be partly filled and must be
// dropped.
bool GltfModelBuilder::ReadPrimitive(const tinygltf::Primitive& p, const std::string& name,
                                     size_t targetCount, Geometry& out) {
    auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end())
        return Fail("mesh \"" + name + "\" has a primitive without positions");
    // The budget is charged from the declared counts, before anything is allocated.
    const long long declared = accessors_.Count(pos->second);
    // Each morph target stores a delta per vertex, so 1000 vertices with 3 targets cost 4000.
    // Count is capped just above kMaxElements, which keeps the product well inside long long. A
    // count of 0 or -1 is not charged.
    if (declared > 0 &&
        !Charge(declared * static_cast<long long>(1 + targetCount), "mesh \"" + name + "\""))
        return false;
    std::vector<Vec3> pp, pn;
    if (!ReadVec3s(pos->second, "mesh \"" + name + "\" positions", pp)) return false;
    const size_t n = pp.size();
    // The charge above rests on the position count alone. Without this check an attribute
    // declaring millions of elements beside 3 positions would be read in full, outside the budget.
    for (const auto& [attribute, accessor] : p.attributes)
        if ((attribute == "NORMAL" || attribute == "TEXCOORD_0" || attribute == "COLOR_0") &&
            !CountIs(accessor, n, "mesh \"" + name + "\" " + attribute))
            return false;
    // Morph targets are held to the same count for the same reason, before any of their deltas are
    // read.
    for (const auto& target : p.targets)
        for (const auto& [attribute, accessor] : target)
            if ((attribute == "POSITION" || attribute == "NORMAL") &&
                !CountIs(accessor, n, "mesh \"" + name + "\" morph target " + attribute))
                return false;
    if (auto a = p.attributes.find("NORMAL"); a != p.attributes.end()) {
        if (!ReadVec3s(a->second, "mesh \"" + name + "\" normals", pn)) return false;
        if (pn.size() != n) return Fail("mesh \"" + name + "\": normal count differs");
    } else {
        // One primitive without normals clears the flag for its whole group, and BuildPart then
        // recalculates normals for all of it. The placeholders below only keep the array aligned.
        out.hasNormals = false;
        pn.assign(n, Vec3{});
    }
    std::vector<Vec2> pu(n);
    if (auto a = p.attributes.find("TEXCOORD_0"); a != p.attributes.end()) {
        std::vector<float> f;
        std::string why;
        if (!accessors_.ReadFloats(a->second, 2, f, why))
            return Fail("mesh \"" + name + "\" texture coordinates: " + why);
        if (f.size() != n * 2)
            return Fail("mesh \"" + name + "\": texture coordinate count differs");
        // glTF's v runs down from the image's top row; textures here keep rows bottom up.
        for (size_t i = 0; i < n; ++i) pu[i] = {f[i * 2], 1.0f - f[i * 2 + 1]};
        // Here a single primitive is enough to switch the attribute on for the group; those
        // without coordinates keep their placeholder values. Colours work the same way, with white
        // as the placeholder.
        out.hasUVs = true;
    }
    std::vector<Color> pc(n, Color::White());
    if (auto a = p.attributes.find("COLOR_0"); a != p.attributes.end()) {
        const long long index = a->second;
        // COLOR_0 may have three or four components, so the accessor's type is looked up first.
        // The index is checked here because m_.accessors is read directly; a bad one passes as 4
        // and ReadFloats reports it.
        int components = index >= 0 && index < static_cast<long long>(m_.accessors.size()) &&
                                 m_.accessors[index].type == TINYGLTF_TYPE_VEC3
                             ? 3
                             : 4;
        std::vector<float> f;
        std::string why;
        if (!accessors_.ReadFloats(a->second, components, f, why))
            return Fail("mesh \"" + name + "\" vertex colours: " + why);
        if (f.size() != n * components)
            return Fail("mesh \"" + name + "\": vertex colour count differs");
        for (size_t i = 0; i < n; ++i) {
            const float* c = &f[i * components];
            pc[i] = Color::LinearToDisplay({c[0], c[1], c[2], components == 4 ? c[3] : 1.0f});
        }
        out.hasColors = true;
    }
    std::vector<std::uint32_t> pi;
    if (p.indices >= 0) {
        std::string why;
        if (!accessors_.ReadIndices(p.indices, pi, why))
            return Fail("mesh \"" + name + "\" indices: " + why);
        // Indices are checked against this primitive's own n, before base is added. Once joined,
        // index 5 of a 4-vertex primitive could land on a neighbour's vertex and look valid.
        for (std::uint32_t v : pi)
            if (v >= n)
                return Fail("mesh \"" + name + "\": index " + std::to_string(v) + " is past the " +
                            std::to_string(n) + " vertices");
    } else {
        // Without indices the vertices are drawn in order, so 0, 1, 2 form the first triangle and
        // 3, 4, 5 the second.
        pi.resize(n);
        for (size_t i = 0; i < n; ++i) pi[i] = static_cast<std::uint32_t>(i);
    }
    // The loop that swaps corners takes three indices at a time and would silently drop a
    // remainder.
    if (pi.size() % 3 != 0)
        return Fail("mesh \"" + name + "\": index count is not a multiple of 3");
    // targetCount comes from the group's first primitive. The loop below indexes p.targets up to
    // it, and each target needs a delta for every vertex of the joined mesh.
    if (p.targets.size() != targetCount)
        return Fail("mesh \"" + name + "\": primitives have different morph targets");
    for (size_t t = 0; t < targetCount; ++t) {
        // A target may move positions, normals or both. The attribute it leaves out keeps n
        // default deltas, so both arrays still line up with the vertices.
        std::vector<Vec3> dp(n), dn(n);
        if (auto a = p.targets[t].find("POSITION"); a != p.targets[t].end())
            if (!ReadVec3s(a->second, "mesh \"" + name + "\" morph target positions", dp))
                return false;
        if (auto a = p.targets[t].find("NORMAL"); a != p.targets[t].end())
            if (!ReadVec3s(a->second, "mesh \"" + name + "\" morph target normals", dn))
                return false;
        if (dp.size() != n || dn.size() != n)
            return Fail("mesh \"" + name + "\": a morph target's count differs");
        out.deltaPositions[t].insert(out.deltaPositions[t].end(), dp.begin(), dp.end());
        out.deltaNormals[t].insert(out.deltaNormals[t].end(), dn.begin(), dn.end());
    }
    // Must be taken before the positions are appended below. If the group already holds 4
    // vertices, this primitive's triangle 0, 1, 2 is stored as 4, 6, 5.
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    // Mirroring z turns triangles inside out; swapping two corners turns them back.
    for (size_t i = 0; i + 2 < pi.size(); i += 3) {
        out.indices.push_back(base + pi[i]);
        out.indices.push_back(base + pi[i + 2]);
        out.indices.push_back(base + pi[i + 1]);
    }
    out.positions.insert(out.positions.end(), pp.begin(), pp.end());
    out.normals.insert(out.normals.end(), pn.begin(), pn.end());
    out.uvs.insert(out.uvs.end(), pu.begin(), pu.end());
    out.colors.insert(out.colors.end(), pc.begin(), pc.end());
    return true;
}

// Materials and groups run in parallel, in order of first use. Primitives with materials 2, 5, 2
// give materials {2, 5} and groups {0, 2} and {1}, hence two parts. Parts are appended to out as
// they succeed.
bool GltfModelBuilder::BuildMesh(const tinygltf::Mesh& g, int index, std::vector<Part>& out) {
    const std::string name = g.name.empty() ? "mesh" + std::to_string(index) : g.name;
    // Primitives that share a material draw as one mesh; each other material gets its own.
    std::vector<int> materials;
    std::vector<std::vector<size_t>> groups;
    for (size_t pi = 0; pi < g.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = g.primitives[pi];
        if (!IsTriangles(p)) {
            Log::Warning(resourceName_ + ": mesh \"" + name + "\" primitive " + std::to_string(pi) +
                         " is not triangles (points or lines); skipped.");
            continue;
        }
        // Any negative index means no material; folding them to -1 puts those primitives in one
        // group.
        int material = p.material < 0 ? -1 : p.material;
        auto it = std::find(materials.begin(), materials.end(), material);
        if (it == materials.end()) {
            materials.push_back(material);
            groups.emplace_back();
            // The push_back may have moved the vector's storage, so the iterator is taken afresh
            // before it is turned into a group number.
            it = materials.end() - 1;
        }
        groups[static_cast<size_t>(it - materials.begin())].push_back(pi);
    }
    for (size_t k = 0; k < groups.size(); ++k) {
        Geometry geometry;
        // A group is created together with its first primitive, so element 0 exists. Groups may
        // differ in their target count; only primitives within one group must agree.
        const size_t targetCount = g.primitives[groups[k][0]].targets.size();
        geometry.deltaPositions.resize(targetCount);
        geometry.deltaNormals.resize(targetCount);
        for (size_t pi : groups[k])
            if (!ReadPrimitive(g.primitives[pi], name, targetCount, geometry)) return false;
        Part part;
        // The first part keeps the mesh's name and the next ones get a suffix: "door", "door_1",
        // "door_2". AttachRenderer puts these names in the resource path.
        if (!BuildPart(g, k == 0 ? name : name + "_" + std::to_string(k), geometry, materials[k],
                       part))
            return false;
        out.push_back(std::move(part));
    }
    return true;
}

// Moves the arrays out of geometry, which must not be used for another part afterwards.
bool GltfModelBuilder::BuildPart(const tinygltf::Mesh& g, const std::string& name,
                                 Geometry& geometry, int material, Part& out) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetPositions(std::move(geometry.positions));
    if (geometry.hasUVs) mesh->SetUVs(std::move(geometry.uvs));
    if (geometry.hasColors) mesh->SetColors(std::move(geometry.colors));
    if (!mesh->SetIndices(std::move(geometry.indices)))
        return Fail("mesh \"" + name + "\": bad indices");
    // The file's normals are used only when every primitive of the group had them. Otherwise they
    // are computed from the triangles, so this has to follow the positions and indices.
    if (geometry.hasNormals && mesh->VertexCount() > 0)
        mesh->SetNormals(std::move(geometry.normals));
    else
        mesh->RecalculateNormals();
    const size_t targetCount = geometry.deltaPositions.size();
    std::vector<std::string> names = TargetNames(g, targetCount);
    for (size_t t = 0; t < targetCount; ++t) {
        // A negative result means the mesh refused the target, which fails the whole model.
        if (mesh->AddBlendShape(names[t], std::move(geometry.deltaPositions[t]),
                                std::move(geometry.deltaNormals[t])) < 0)
            return Fail("mesh \"" + name + "\": morph target \"" + names[t] + "\" cannot be added");
    }
    out.mesh = mesh;
    out.material = MaterialAt(material);
    // glTF weights are fractions and are stored here times 100, so 0.25 becomes 25. Targets beyond
    // the file's list start at 0, and surplus weights are ignored.
    for (size_t t = 0; t < targetCount; ++t)
        out.weights.push_back(t < g.weights.size() ? static_cast<float>(g.weights[t] * 100.0)
                                                   : 0.0f);
    return true;
}

// Names from the usual "targetNames" extra; "target<i>" where missing or repeated.
std::vector<std::string> GltfModelBuilder::TargetNames(const tinygltf::Mesh& g, size_t count) {
    std::vector<std::string> names(count);
    std::set<std::string> used;
    // A mesh without extras has a null value there, which Get() may not look into.
    static const tinygltf::Value kNoNames;
    const tinygltf::Value& list =
        g.extras.Has("targetNames") ? g.extras.Get("targetNames") : kNoNames;
    // The names "smile", "smile", "" come out as "smile", "target1", "target2": the number is the
    // target's position, not a count of replacements.
    for (size_t t = 0; t < count; ++t) {
        if (list.IsArray() && t < list.ArrayLen() && list.Get(static_cast<int>(t)).IsString())
            names[t] = list.Get(static_cast<int>(t)).Get<std::string>();
        if (names[t].empty() || used.count(names[t])) names[t] = "target" + std::to_string(t);
        used.insert(names[t]);
    }
    return names;
}

// Expects 16 values in glTF's column-major order, so row 0 of column 3, the x translation, is
// m[12].
void GltfModelBuilder::ApplyMatrix(const std::vector<double>& m, Transform& t) {
    // Mirrored as S*M*S (S flips z), then split into translation, scale, rotation.
    auto at = [&](int row, int col) {
        // S*M*S negates the entries where exactly one of row and column is 2. The z translation
        // m[14] changes sign, while m[10], on the diagonal, is flipped twice and stays.
        float sign = ((row == 2) != (col == 2)) ? -1.0f : 1.0f;
        return sign * static_cast<float>(m[col * 4 + row]);
    };
    // The first three columns are where the node's x, y and z axes end up; their lengths are the
    // scale.
    Vec3 c0{at(0, 0), at(1, 0), at(2, 0)}, c1{at(0, 1), at(1, 1), at(2, 1)},
        c2{at(0, 2), at(1, 2), at(2, 2)};
    t.SetLocalPosition({at(0, 3), at(1, 3), at(2, 3)});
    Vec3 s{c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
    t.SetLocalScale(s);
    // The z column gives the forward direction and the y column the up direction, each divided by
    // its length. When either length is zero there is no direction to divide out, so the rotation
    // is left alone.
    if (s.y > 0 && s.z > 0) t.SetLocalRotation(Quat::Facing(c2 / s.z, c1 / s.y));
}

// Each node gets its own renderer, while the mesh and material are shared. The path joins the
// resource name and mesh name, as in "door.glb#door_1". Only a mesh with blend shapes needs the
// skinned renderer and its starting weights.
void GltfModelBuilder::AttachRenderer(SceneObject& object, const Part& part) {
    std::string path = resourceName_ + "#" + part.mesh->Name();
    if (part.mesh->BlendShapeCount() > 0) {
        auto renderer = std::make_unique<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(part.mesh, path);
        for (size_t i = 0; i < part.weights.size(); ++i)
            renderer->SetBlendShapeWeight(static_cast<int>(i), part.weights[i]);
        renderer->SetSharedMaterial(part.material);
        object.AttachComponent(std::move(renderer), false);
    } else {
        auto renderer = std::make_unique<MeshRenderer>();
        renderer->SetSharedMesh(part.mesh, path);
        renderer->SetSharedMaterial(part.material);
        object.AttachComponent(std::move(renderer), false);
    }
}

// Returns a detached object that the caller adopts, or null after recording the failure. A null
// from any descendant discards the subtree built so far.
std::unique_ptr<SceneObject> GltfModelBuilder::Node(int index, int depth) {
    if (index < 0 || index >= static_cast<int>(m_.nodes.size())) {
        Fail("node " + std::to_string(index) + " does not exist");
        return nullptr;
    }
    // A node may be reached once in the whole walk. In a ring 3, 5, 3 the second visit to 3 stops
    // here instead of recursing on.
    if (depth > kMaxDepth || isNodeUsed_[index]) {
        Fail("node " + std::to_string(index) +
             " has more than one parent, is its own ancestor or nests too deep");
        return nullptr;
    }
    // Marked before the children are visited; marking it afterwards would let a ring run until the
    // depth limit.
    isNodeUsed_[index] = true;
    const tinygltf::Node& n = m_.nodes[index];
    auto object =
        std::make_unique<SceneObject>(n.name.empty() ? "node" + std::to_string(index) : n.name);
    Transform& t = object->GetTransform();
    // The matrix comes first, so a separate translation, rotation or scale overrides its share
    // when a node has both.
    if (n.matrix.size() == 16) ApplyMatrix(n.matrix, t);
    if (n.translation.size() == 3)
        t.SetLocalPosition(
            Mirror({static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                    static_cast<float>(n.translation[2])}));
    // glTF stores x, y, z, w. Mirroring z reverses turns about the x and y axes and keeps those
    // about z, hence the two negated parts.
    if (n.rotation.size() == 4)
        t.SetLocalRotation({-static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                            static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])});
    // Scale needs no mirroring: flipping z before and after scaling along the axes cancels out.
    if (n.scale.size() == 3)
        t.SetLocalScale({static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                         static_cast<float>(n.scale[2])});
    // Only a boolean true hides the node; its mesh and children are still built beneath it.
    if (n.extras.Has("hidden") && n.extras.Get("hidden").IsBool() &&
        n.extras.Get("hidden").Get<bool>())
        object->SetActive(false);
    if (n.mesh >= 0) {
        const std::vector<Part>* parts = nullptr;
        if (!MeshAt(n.mesh, parts)) return nullptr;
        // The first material's part draws on the node; each other one on a child of it.
        for (size_t k = 0; k < parts->size(); ++k) {
            // A mesh with materials A and B on node "door" draws A on "door" itself and B on a
            // child "door_1". A mesh without parts leaves the node with no renderer.
            if (k == 0) {
                AttachRenderer(*object, (*parts)[0]);
                continue;
            }
            auto piece = std::make_unique<SceneObject>(object->Name() + "_" + std::to_string(k));
            AttachRenderer(*piece, (*parts)[k]);
            object->AdoptDetachedChild(std::move(piece));
        }
    }
    for (int child : n.children) {
        auto c = Node(child, depth + 1);
        if (!c) return nullptr;
        object->AdoptDetachedChild(std::move(c));
    }
    return object;
}

}  // namespace engine
