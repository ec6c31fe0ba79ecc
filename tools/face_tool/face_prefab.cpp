#include "tools/face_tool/face_prefab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace facetool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The answer ring floats this far out of the skin, along the surface normal.
constexpr double kAnswerLift = 0.05;
// Degrees in one radian, 180 / pi: multiply to get degrees, divide to get radians.
constexpr double kDegrees = 57.29577951308232;

// Rounded at the exact binary value (as printf does), so a product that lands a hair
// under a half does not round up.
double Round(double v, int places) {
    // For example, 2.675 is stored slightly below that value, so two places give 2.67; multiplying
    // by 100 first would land on 267.5 and round up to 2.68. Reading the text back gives the
    // double nearest the short decimal, so the JSON shows no stray digits.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return std::strtod(text, nullptr);
}

template <class T>
Json Vec(std::array<T, 3> v, int places) {
    return Json::array({Round(v[0], places), Round(v[1], places), Round(v[2], places)});
}

// Empty arguments leave their key out: an id alone means the object, `child` is a path inside a
// placed model, and `component` picks a component by its type.
Json Ref(int id, const std::string& child = "", const std::string& component = "") {
    Json r = {{"ref", id}};
    if (!child.empty()) r["child"] = child;
    if (!component.empty()) r["component"] = component;
    return r;
}

// The JSON library reads a braced list of pairs that start with strings as an object. Lists that
// must stay lists therefore go through Json::array.
Json Component(const char* type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// Has no extension, because the template and layout name models without one; WriteFace adds
// ".glb". For part 2 of a face called abby it gives "Models/FaceParts/eye_l_abby".
std::string ModelPath(const FaceModels& face, size_t k) {
    return std::string("Models/FaceParts/") + kPartKinds[k].part + "_" + face.name;
}

std::string HeadPath(const FaceModels& face) {
    return "Models/Faces/" + face.name + "_head";
}

// The ring lies on the skin, facing out along the normal: its forward is -normal.
Json AnswerLine(const FaceModels& face, size_t k) {
    const PartPlace& p = face.places[k];
    std::array<double, 3> n = p.surfaceNormal;
    // A normal already unit to the layout's four places is kept as written.
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A normal of (0, 0, -2) is cut to (0, 0, -1), while (0, 0.7071, -0.7071), of length about
    // 0.99999, stays as written. The lower bound avoids dividing by zero.
    if (length > 1e-9 && std::fabs(length - 1.0) > 1e-3)
        for (double& c : n) c /= length;
    std::array<double, 3> at{p.position[0] + n[0] * kAnswerLift, p.position[1] + n[1] * kAnswerLift,
                             p.position[2] + n[2] * kAnswerLift};
    // Pitch comes from the normal's height and yaw from its other two axes: (0, 0, -1) needs no
    // turn, (1, 0, 0) gives a yaw of -90 and (0, 1, 0) a pitch of 90. The clamp matters because a
    // normal kept as written may be slightly too long, and asin of 1.0005 is not a number.
    std::array<double, 3> turn{std::asin(std::clamp(n[1], -1.0, 1.0)) * kDegrees,
                               std::atan2(-n[0], -n[2]) * kDegrees, 0.0};
    Json transform = {
        {"position", Vec(at, 4)},
        {"rotation", Vec(turn, 3)},
        {"scale", Json::array({Round(p.answerSize[0], 4), Round(p.answerSize[1], 4), 1.0})}};
    Json sprite = {{"sprite", "Sprites/answer_line"},
                   {"color", Json::array({1, 1, 1, 0.9})},
                   {"castShadows", false},
                   {"receiveShadows", false}};
    return {
        {"name", std::string("AnswerLine ") + kPartKinds[k].type},
        {"transform", transform},
        {"components", Json::array({Component("SpriteRenderer", sprite),
                                    Component("AnswerLine", {{"partsType", kPartKinds[k].type}}),
                                    Component("AnswerLineMat"), Component("TileMaterialMove")})}};
}

// `v` turned back by Euler degrees `e` (about z, then x, then y), in double precision
// so the written places are exact.
std::array<double, 3> Unturn(std::array<double, 3> e, std::array<double, 3> v) {
    // With a yaw of 90, (1, 0, 0) becomes (0, 0, 1), which the same yaw carries back to (1, 0, 0).
    // Each step below builds a full new triple from the old `p` before assigning it, so no axis is
    // read half updated.
    const double x = e[0] / kDegrees, y = e[1] / kDegrees, z = e[2] / kDegrees;
    std::array<double, 3> p{v[0], v[1], v[2]};
    // Undo y, then x, then z (the reverse of turning).
    p = {p[0] * std::cos(y) - p[2] * std::sin(y), p[1], p[0] * std::sin(y) + p[2] * std::cos(y)};
    p = {p[0], p[1] * std::cos(x) + p[2] * std::sin(x), -p[1] * std::sin(x) + p[2] * std::cos(x)};
    p = {p[0] * std::cos(z) + p[1] * std::sin(z), -p[0] * std::sin(z) + p[1] * std::cos(z), p[2]};
    return p;
}

// A part's object turns as the layout says; its model child sits where, once turned,
// it lands on the layout's position.
Json Part(const FaceModels& face, size_t k) {
    const PartPlace& p = face.places[k];
    const int id = 100 + 2 * static_cast<int>(k), meshId = id + 1;
    const std::array<double, 3> local = Unturn(p.rotation, p.position);
    Json components = Json::array();
    const std::string part = kPartKinds[k].part;
    // The eye comes before FaceParts: its set-up before the first frame then reads the
    // eyeball as the template turns it, looking out of the screen. After FaceParts the
    // part is already hidden, so that set-up would wait for the part's first aim, when
    // the model is turned toward its side of the face, and the eyes would hold a squint.
    if (part == "eye_l" || part == "eye_r") {
        const int side = part == "eye_l" ? 0 : 1;
        components.push_back(
            Component("Eye", {{"eyeball", Ref(meshId, face.eyeballPath[side])},
                              {"eyelid", Ref(meshId, face.eyelidPath[side], "SkinnedMeshRenderer")},
                              {"isLeft", side == 0}}));
    }
    components.push_back(
        Component("FaceParts", {{"partsType", kPartKinds[k].type}, {"mesh", Ref(meshId)}}));
    if (part == "lip")
        components.push_back(
            Component("Mouth", {{"lip", Ref(meshId, face.meshPaths[k], face.meshComponents[k])}}));
    Json mesh = {{"id", meshId},
                 {"prefab", ModelPath(face, k)},
                 {"name", "Mesh"},
                 {"transform", {{"position", Vec(local, 7)}, {"scale", Vec(p.scale, 7)}}}};
    return {{"id", id},
            {"name", kPartKinds[k].type},
            {"transform", {{"rotation", Vec(p.rotation, 4)}}},
            {"components", components},
            {"children", Json::array({mesh})}};
}

// A failure to create the folder is not tested separately: the stream then fails to open and the
// check below reports it. Binary mode stops line-ending translation from altering model bytes.
bool WriteBytes(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

Json MakeFacePrefab(const FaceModels& face) {
    // Positions of the two eyes in kPartKinds, which make their model ids 105 and 107.
    const size_t eyeL = 2, eyeR = 3;
    Json answerLines = Json::array();
    Json parts = Json::array();
    for (size_t k = 0; k < kPartKinds.size(); ++k) {
        answerLines.push_back(AnswerLine(face, k));
        parts.push_back(Part(face, k));
    }
    // The collider on object 4 takes its mesh from the head's own file, by path, "#" and mesh
    // name, so the surface needs no model file of its own.
    Json head = {
        {"id", 2},
        {"name", "Head"},
        {"components",
         Json::array(
             {Component("FaceBase", {{"surfaceCollider", Ref(4, "", "MeshCollider")}}),
              Component("FaceInput"),
              Component("HSVMaterialChange",
                        {{"targetRenderer", Ref(3, face.headSkinPath, face.headSkinComponent)}})})},
        {"children",
         Json::array({{{"id", 3}, {"prefab", HeadPath(face)}, {"name", "Model"}},
                      {{"id", 4},
                       {"name", "Surface"},
                       {"components", Json::array({Component(
                                          "MeshCollider",
                                          {{"mesh", HeadPath(face) + "#" + face.surfaceMesh}})})}},
                      {{"id", 6}, {"name", "AnswerLines"}, {"children", answerLines}}})}};
    // The written-out ids are 101 + 2k for each part, paired with index k of the path arrays. For
    // the eyes, 105 and 107, the lids are listed here; their irises belong to the root's changer.
    Json partsRoot = {
        {"id", 5},
        {"name", "Parts"},
        {"components",
         Json::array(
             {Component("HSVMaterialChange",
                        {{"targetRenderer", Ref(101, face.meshPaths[0], face.meshComponents[0])},
                         // A loss recolours every part's skin: nose, lips, both lids and brows.
                         {"moreTargetRenderers",
                          Json::array({Ref(103, face.meshPaths[1], face.meshComponents[1]),
                                       Ref(105, face.eyelidPath[0], "SkinnedMeshRenderer"),
                                       Ref(107, face.eyelidPath[1], "SkinnedMeshRenderer"),
                                       Ref(109, face.meshPaths[4], face.meshComponents[4]),
                                       Ref(111, face.meshPaths[5], face.meshComponents[5])})}})})},
        {"children", parts}};
    // The three colour changers have the same type, and a reference tells components apart only by
    // type, so each sits on a different object: head, parts' parent and root.
    Json faceFields = {{"faceBase", Ref(2)},
                       {"facePartsContainer", Ref(5)},
                       {"faceColorChanger", Ref(2, "", "HSVMaterialChange")},
                       {"partsColorChanger", Ref(5, "", "HSVMaterialChange")},
                       {"eyesColorChanger", Ref(1, "", "HSVMaterialChange")}};
    // Both irises take the loss colour: the eyes are models of their own.
    Json eyes = {
        {"targetRenderer", Ref(101 + 2 * eyeL, face.meshPaths[eyeL], face.meshComponents[eyeL])},
        {"moreTargetRenderers",
         Json::array({Ref(101 + 2 * eyeR, face.meshPaths[eyeR], face.meshComponents[eyeR])})}};
    Json root = {{"id", 1},
                 {"name", "Face " + face.name},
                 {"components", Json::array({Component("Face", faceFields),
                                             Component("HSVMaterialChange", eyes)})},
                 {"children", Json::array({head, partsRoot})}};
    return {{"version", 1}, {"objects", Json::array({root})}};
}

// Works on a copy, so the face's own layout is untouched. Keys already present are overwritten in
// place and new ones go at the end, which keeps the artist's order; entries that name no known
// part are left alone.
Json MakeFaceLayout(const FaceModels& face) {
    Json layout = face.layout;
    layout["character"] = face.name;
    layout["headModel"] = HeadPath(face);
    if (layout.contains("parts") && layout["parts"].is_array())
        for (Json& p : layout["parts"])
            for (size_t k = 0; k < kPartKinds.size(); ++k)
                if (p.is_object() && p.value("part", "") == kPartKinds[k].part) {
                    p["type"] = kPartKinds[k].type;
                    p["model"] = ModelPath(face, k);
                }
    return layout;
}

bool WriteFace(const FaceModels& face, const fs::path& assetsRoot,
               std::vector<std::string>& written, std::string& error) {
    // All contents are built in memory before the first write. If a write fails, the files before
    // it stay on disk and are listed in `written`.
    std::vector<std::pair<std::string, std::string>> files;
    // Copies bytes by range, so zeros inside a model survive and models can share one list with
    // the JSON texts.
    auto text = [](const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); };
    files.emplace_back(HeadPath(face) + ".glb", text(face.files[0]));
    for (size_t k = 0; k < kPartKinds.size(); ++k)
        files.emplace_back(ModelPath(face, k) + ".glb", text(face.files[k + 1]));
    files.emplace_back("Models/Faces/" + face.name + "_layout.json",
                       MakeFaceLayout(face).dump(2) + "\n");
    // The template goes last, so a failed model or layout write returns before a template that
    // refers to those models is written.
    files.emplace_back("Prefabs/Faces/" + face.name + ".json", MakeFacePrefab(face).dump(1) + "\n");
    for (const auto& [path, bytes] : files) {
        if (!WriteBytes(assetsRoot / path, bytes, error)) return false;
        written.push_back(path);
    }
    return true;
}

}  // namespace facetool
