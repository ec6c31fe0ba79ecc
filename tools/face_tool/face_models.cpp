/*
 * Reads one face folder into a FaceModels and gathers what is wrong with it, going on after a bad
 * file so one run can report several problems. ReadFaceModels keeps each .glb's bytes, imports
 * them into a temporary scene object and hands that to Checker, which finds nodes by name and
 * records their paths and renderer types as strings. ReadLayout then fills the placements from
 * layout.json, whatever became of the models. All of them write to the same FaceModels and problem
 * list, and a path whose check failed stays empty.
 */
#include "tools/face_tool/face_models.h"

#include <map>
#include <optional>
#include <tuple>

#include "engine/io/file/file_reader.h"
#include "engine/io/gltf_importer.h"
#include "engine/io/json_depth.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace facetool {

namespace fs = std::filesystem;

namespace {

// The answer rings' sizes at the shipped faces' proportions, by part type order.
constexpr std::array<std::array<double, 2>, 6> kAnswerSizes{{{0.2656, 0.2656},
                                                             {0.3125, 0.1875},
                                                             {0.2812, 0.2812},
                                                             {0.2812, 0.2812},
                                                             {0.2812, 0.1406},
                                                             {0.2812, 0.1406}}};

struct Found {
    const engine::SceneObject* object = nullptr;
    std::string path;  // from the model's import root: "abby_head/Head"
};

// Depth-first, the first object with that name below `root`.
Found FindNamed(const engine::SceneObject& root, const std::string& name,
                const std::string& prefix = "") {
    // The root is never compared and its name stays out of the path. A child is tested before its
    // own subtree, but that whole subtree comes before the next sibling, so with duplicate names a
    // deep match under the first child beats a direct second child.
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        const engine::SceneObject& child = root.Child(i);
        std::string path = prefix.empty() ? child.Name() : prefix + "/" + child.Name();
        if (child.Name() == name) return {&child, path};
        if (Found f = FindNamed(child, name, path); f.object) return f;
    }
    return {};
}

// Prefers the skinned renderer, as MeshOf and ComponentName do. The three must keep the same
// order, or the template would name a different component from the one whose mesh and material
// were checked.
const engine::Renderer* RendererOf(const engine::SceneObject& o) {
    if (auto* r = o.GetComponent<engine::SkinnedMeshRenderer>()) return r;
    return o.GetComponent<engine::MeshRenderer>();
}

std::shared_ptr<engine::Mesh> MeshOf(const engine::SceneObject& o) {
    if (auto* r = o.GetComponent<engine::SkinnedMeshRenderer>()) return r->SharedMesh();
    if (auto* r = o.GetComponent<engine::MeshRenderer>()) return r->SharedMesh();
    return nullptr;
}

// Answers "MeshRenderer" even for an object with no renderer, so call it only after a check that
// went through HasMesh has passed.
const char* ComponentName(const engine::SceneObject& o) {
    return o.GetComponent<engine::SkinnedMeshRenderer>() ? "SkinnedMeshRenderer" : "MeshRenderer";
}

// Edges that only one triangle uses, with vertices at the same place counted as one.
size_t OpenEdges(const engine::Mesh& mesh) {
    // A mesh file repeats a vertex where normals or texture coordinates differ, which would make
    // each such seam look like a hole. Positions are compared exactly, so vertices a tiny distance
    // apart still count as separate.
    std::map<std::tuple<float, float, float>, std::uint32_t> welded;
    std::vector<std::uint32_t> at(mesh.VertexCount());
    for (size_t i = 0; i < at.size(); ++i) {
        const engine::Vec3 p = mesh.Positions()[i];
        // emplace keeps the entry already there, so each vertex maps to the first index at its
        // position: if vertices 2 and 9 coincide, at[9] is 2.
        at[i] = welded.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<std::uint32_t>(i))
                    .first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    const auto& idx = mesh.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            // The modulo closes the triangle: corners 0-1, 1-2, 2-0. minmax orders the pair, so
            // neighbours that walk the edge in opposite directions, 3-7 and 7-3, share one key.
            // Edges that welding shrank to a point are skipped.
            std::uint32_t a = at[idx[t + e]], b = at[idx[t + (e + 1) % 3]];
            if (a != b) ++uses[std::minmax(a, b)];
        }
    size_t open = 0;
    // A closed tetrahedron has six edges used twice each, giving 0; without one face, that face's
    // three edges are used once, giving 3. An edge shared by three or more triangles does not
    // count as open.
    for (const auto& [edge, count] : uses) open += count == 1;
    return open;
}

// Reads [x, y, z] (or [w, h]) into `out`; false when present but not that shape.
template <size_t N>
bool ReadNumbers(const nlohmann::ordered_json& part, const char* key, std::array<double, N>& out) {
    // An absent key is accepted and leaves `out` at the value the caller set, which is how the
    // defaults survive. Required keys need their own test.
    if (!part.contains(key)) return true;
    const nlohmann::ordered_json& v = part[key];
    if (!v.is_array() || v.size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<double>();
    }
    return true;
}

// Holds references only, so the face and both lists must outlive it. The checks that return a bool
// add their own problem text before returning false, so callers just skip recording the path.
class Checker {
  public:
    Checker(FaceModels& face, std::vector<std::string>& problems,
            std::vector<std::string>& warnings)
        : face_(face), problems_(problems), warnings_(warnings) {}

    void Head(const engine::SceneObject& model) {
        const std::string file = "head.glb";
        Found skin = Need(model, "Head", file, "the head's skin, which loss recolouring shifts");
        if (skin.object && NeedsLitMaterial(*skin.object, file)) {
            face_.headSkinPath = skin.path;
            face_.headSkinComponent = ComponentName(*skin.object);
        }
        Found surface = Need(model, "FaceSurface", file, "the closed collider parts land on");
        if (!surface.object) return;
        std::shared_ptr<engine::Mesh> mesh = MeshOf(*surface.object);
        if (!mesh || mesh->TriangleCount() == 0) {
            Problem(file +
                    ": node \"FaceSurface\" has no mesh; it must be a closed mesh over the "
                    "face");
            return;
        }
        // An open surface is reported without returning, so the check for a drawn surface still
        // runs and both messages can appear in one run.
        if (size_t open = OpenEdges(*mesh); open > 0)
            Problem(file + ": the FaceSurface mesh is not closed (" + std::to_string(open) +
                    " open edges); parts are ray-cast onto it from outside and would fall "
                    "through a hole");
        if (surface.object->ActiveSelf())
            warnings_.push_back(file + ": FaceSurface is drawn; give its node extras.hidden: true");
        // This is the mesh's name, not the node's: MakeFacePrefab puts it after the "#" in the
        // collider's mesh reference.
        face_.surfaceMesh = mesh->Name();
    }

    // `k` indexes kPartKinds, and Keep stores under the same index the renderer that the template
    // will target.
    void Part(size_t k, const engine::SceneObject& model) {
        const std::string file = std::string(kPartKinds[k].part) + ".glb";
        const std::string part = kPartKinds[k].part;
        if (part == "nose") {
            Found nose = Need(model, "Nose", file, "the nose mesh, which loss recolouring shifts");
            if (nose.object && NeedsLitMaterial(*nose.object, file)) Keep(k, nose);
        } else if (part == "lip") {
            Found lip = Need(model, "Lip", file, "the lip mesh");
            if (lip.object && NeedsBlendShape(*lip.object, file, "Smile")) Keep(k, lip);
        } else if (part == "eye_l" || part == "eye_r") {
            const int side = part == "eye_l" ? 0 : 1;
            Found eyeball = Need(model, "Eyeball", file, "the eyeball that turns to look");
            Found iris = Need(model, "Iris", file, "the iris, which loss recolouring shifts");
            Found lid = Need(model, "Eyelid", file, "the eyelid that blinks");
            // The eyeball needs only to exist as a node, because the template refers to the object
            // itself and not to a renderer on it.
            if (eyeball.object) face_.eyeballPath[side] = eyeball.path;
            // An eye's entry in meshPaths is its iris, not its eyeball or lid, since the iris is
            // what the eyes' colour changer targets.
            if (iris.object && NeedsLitMaterial(*iris.object, file)) Keep(k, iris);
            if (lid.object && NeedsBlendShape(*lid.object, file, "Close"))
                face_.eyelidPath[side] = lid.path;
        } else {
            Found brow = Need(model, "Eyebrow", file, "the eyebrow mesh");
            if (brow.object && HasMesh(*brow.object, file)) Keep(k, brow);
        }
    }

  private:
    void Problem(std::string text) { problems_.push_back(std::move(text)); }

    Found Need(const engine::SceneObject& model, const std::string& node, const std::string& file,
               const char* why) {
        Found f = FindNamed(model, node);
        if (!f.object) Problem(file + ": no node named \"" + node + "\" (" + why + ")");
        return f;
    }

    bool HasMesh(const engine::SceneObject& o, const std::string& file) {
        if (MeshOf(o)) return true;
        Problem(file + ": node \"" + o.Name() + "\" has no mesh");
        return false;
    }

    // HasMesh runs first, so a node without a mesh gets that one message and not a second about
    // its material. A null material gives an empty shader name, which is worded as "no material".
    bool NeedsLitMaterial(const engine::SceneObject& o, const std::string& file) {
        if (!HasMesh(o, file)) return false;
        const engine::Renderer* r = RendererOf(o);
        std::shared_ptr<engine::Material> m = r ? r->SharedMaterial() : nullptr;
        const std::string shader = m ? m->ShaderName() : "";
        if (shader == "Standard" || shader == "Toon") return true;
        Problem(file + ": node \"" + o.Name() + "\" draws with " +
                (shader.empty() ? std::string("no material") : "shader \"" + shader + "\"") +
                "; the colour effects need a \"Standard\" or \"Toon\" material (extras.shader)");
        return false;
    }

    // The target is judged by its index: having none is a problem, while a different name on
    // target 0 is only a warning and the part is still kept.
    bool NeedsBlendShape(const engine::SceneObject& o, const std::string& file,
                         const char* expected) {
        if (!HasMesh(o, file)) return false;
        std::shared_ptr<engine::Mesh> mesh = MeshOf(o);
        if (mesh->BlendShapeCount() == 0) {
            Problem(file + ": node \"" + o.Name() + "\" has no morph target; target 0 (\"" +
                    expected + "\") is what the expressions move");
            return false;
        }
        if (mesh->BlendShapeName(0) != expected)
            warnings_.push_back(file + ": morph target 0 of \"" + o.Name() + "\" is named \"" +
                                mesh->BlendShapeName(0) + "\"; the game uses it as \"" + expected +
                                "\"");
        return true;
    }

    // Path and component are stored together because the template's reference needs both.
    // `f.object` must not be null.
    void Keep(size_t k, const Found& f) {
        face_.meshPaths[k] = f.path;
        face_.meshComponents[k] = ComponentName(*f.object);
    }

    FaceModels& face_;
    std::vector<std::string>& problems_;
    std::vector<std::string>& warnings_;
};

void ReadLayout(FaceModels& face, std::vector<std::string>& problems) {
    const fs::path file = face.folder / "layout.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        problems.push_back("layout.json is missing from " + face.folder.string() +
                           " (where each part sits on the head)");
        return;
    }
    std::string why;
    std::optional<std::string> text =
        engine::ReadWholeTextFile(file, engine::file_limits::kSceneFile, why);
    // The depth check runs before parsing, so the parser is never given text that the check
    // refused. It is skipped when the read failed, and `why` then holds the read error.
    if (!text || !engine::CheckJsonDepth(*text, why)) {
        problems.push_back("layout.json: " + why);
        return;
    }
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next test catches.
    face.layout = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (face.layout.is_discarded() || !face.layout.is_object() || !face.layout.contains("parts") ||
        !face.layout["parts"].is_array()) {
        problems.push_back("layout.json: not a JSON object with a \"parts\" list");
        // Replaces the rejected value with an empty object, so the face does not carry a discarded
        // or wrongly shaped layout.
        face.layout = nlohmann::ordered_json::object();
        return;
    }
    // Scales only the built-in ring sizes: at 2, the nose's 0.2656 becomes 0.5312. An answerSize
    // written in a part's entry is taken as it stands.
    const double answerScale = face.layout.value("answerScale", 1.0);
    for (size_t k = 0; k < kPartKinds.size(); ++k) {
        const std::string part = kPartKinds[k].part;
        const nlohmann::ordered_json* entry = nullptr;
        // The loop does not stop at a match, so if two entries name the same part, the later one
        // counts.
        for (const nlohmann::ordered_json& p : face.layout["parts"])
            if (p.is_object() && p.value("part", "") == part) entry = &p;
        if (!entry) {
            problems.push_back("layout.json: no entry for part \"" + part + "\"");
            continue;
        }
        PartPlace& place = face.places[k];
        // Must come before the reads below, which overwrite it only if the entry has its own
        // answerSize.
        place.answerSize = {kAnswerSizes[k][0] * answerScale, kAnswerSizes[k][1] * answerScale};
        if (!entry->contains("position") || !entry->contains("surfaceNormal"))
            problems.push_back("layout.json: part \"" + part +
                               "\" needs a position and a surfaceNormal");
        // Building the array runs all five reads before any result is looked at, so several
        // malformed fields in one part are each reported.
        const std::pair<const char*, bool> fields[] = {
            {"position", ReadNumbers(*entry, "position", place.position)},
            {"rotation", ReadNumbers(*entry, "rotation", place.rotation)},
            {"scale", ReadNumbers(*entry, "scale", place.scale)},
            {"surfaceNormal", ReadNumbers(*entry, "surfaceNormal", place.surfaceNormal)},
            {"answerSize", ReadNumbers(*entry, "answerSize", place.answerSize)}};
        for (const auto& [key, isRead] : fields)
            if (!isRead)
                problems.push_back("layout.json: part \"" + part + "\": \"" + key +
                                   "\" must be a list of numbers");
    }
}

}  // namespace

// Tests plain character ranges, so the answer does not depend on the locale. Slashes, dots and
// spaces fail, which keeps the name a single path component once it is joined into the output
// paths.
bool IsSafeFaceName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

FaceModels ReadFaceModels(const std::string& name, const fs::path& folder,
                          std::vector<std::string>& problems, std::vector<std::string>& warnings) {
    FaceModels face;
    face.name = name;
    face.folder = folder;
    Checker checker(face, problems, warnings);
    // Slot 0 is the head and slot i holds part i - 1, the same shift WriteFace uses when it writes
    // the bytes out.
    for (size_t i = 0; i < face.files.size(); ++i) {
        const std::string file =
            (i == 0 ? std::string("head") : std::string(kPartKinds[i - 1].part)) + ".glb";
        std::error_code ec;
        if (!fs::exists(folder / file, ec)) {
            problems.push_back(file + " is missing from " + folder.string());
            continue;
        }
        std::string why;
        auto bytes = engine::ReadWholeFile(folder / file, engine::file_limits::kModel, why);
        if (!bytes) {
            problems.push_back(why);
            continue;
        }
        // The original bytes are kept, and WriteFace copies these out, so the import serves only
        // for checking.
        face.files[i] = std::move(*bytes);
        // Lives for one pass of the loop, so each file's log lines are gathered separately. They
        // are copied before the model is tested, so a failed import still passes on its warnings.
        engine::LogCapture log;  // the importer's warnings become this tool's
        std::string error;
        std::unique_ptr<engine::SceneObject> model = engine::ImportGlb(face.files[i], file, error);
        for (const engine::LogLine& line : log.Lines()) warnings.push_back(line.text);
        if (!model) {
            problems.push_back(file + ": " + error);
            continue;
        }
        if (i == 0)
            checker.Head(*model);
        else
            checker.Part(i - 1, *model);
    }
    ReadLayout(face, problems);
    return face;
}

}  // namespace facetool
