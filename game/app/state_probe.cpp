/*
 * Takes a snapshot of the running game and turns it into JSON. ProbeState reads the level and
 * state from the GameManager, then walks the controller's parts and asks ProbePoint where each
 * falls on the screen and whether the face hides it. Objects that are absent leave the probe's
 * defaults in place instead of failing. StateProbeMembers gives the members without outer braces,
 * so that NativeProbeJson can put the frame count and framebuffer size ahead of them in the same
 * object.
 */
#include "game/app/state_probe.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/core/user_data.h"
#include "game/face/face.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"

namespace game {

namespace {

// A part closer to the camera than the surface by less than this still counts as in
// front: a fixed part stands on the surface itself.
constexpr float kSurfaceTolerance = 0.05f;

const char* StateName(const GameManager& gm) {
    switch (gm.state) {
        case GameManager::GameState::Start:
            return "start";
        case GameManager::GameState::Play:
            return "play";
        case GameManager::GameState::End:
            return "end";
    }
    return "none";
}

// The camera that draws `layer` first (lowest depth), if any.
engine::Camera* CameraFor(engine::Scene& scene, int layer) {
    engine::Camera* best = nullptr;
    // The strict comparison keeps the first camera found when two share the lowest depth.
    for (engine::Camera* c : scene.FindAll<engine::Camera>())
        if (c->IsEnabled() && c->DrawsLayer(layer) && (!best || c->depth < best->depth)) best = c;
    return best;
}

// Where a correct place stands now: the places were taken with the head at rest,
// and they turn with it, as the aim does.
engine::Vec3 CorrectPlaceNow(engine::Vec3 atRest, const engine::SceneObject* carrier) {
    if (!carrier) return atRest;
    const engine::Transform& t = carrier->GetTransform();
    // Turns the offset from the carrier about the carrier's present position, which assumes that
    // it turns in place from an unrotated rest. With the carrier at (0,1,0) and half a turn about
    // y, a place at (1,2,0) has the offset (1,1,0), which becomes (-1,1,0), so the place is now
    // (-1,2,0).
    return t.Position() + t.Rotation() * (atRest - t.Position());
}

// Any link from controller to collider may be empty; the first gap makes the result null, which
// callers must handle.
const engine::Collider* FaceSurface(engine::Scene& scene) {
    FacePartsController* controller = scene.FindFirst<FacePartsController>();
    Face* face = controller ? controller->face.Get() : nullptr;
    FaceBase* base = face ? face->faceBase.Get() : nullptr;
    return base ? base->surfaceCollider.Get() : nullptr;
}

bool IsInFrontOfFace(const engine::Camera& cam, engine::Vec3 point, const engine::Collider* face) {
    if (!face) return true;
    const engine::Vec3 eye = cam.GetTransform().Position();
    const float distance = engine::Vec3::Distance(eye, point);
    engine::RaycastHit hit;
    // The search stops short of the point by the tolerance, so the surface that a part stands on
    // does not hide it: for a point 2 away, only hits within 1.95 count.
    return !face->Raycast(engine::Ray(eye, point - eye), hit, distance - kSurfaceTolerance);
}

std::string Vec(engine::Vec2 v) {
    return fmt::format("[{},{}]", v.x, v.y);
}
std::string Vec(engine::Vec3 v) {
    return fmt::format("[{},{},{}]", v.x, v.y, v.z);
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

StateProbe ProbeState(engine::Scene& scene) {
    StateProbe probe;
    probe.scene = scene.LoadedSceneName();
    probe.savedLevel = UserData::Level();
    if (GameManager* gm = scene.FindFirst<GameManager>()) {
        probe.level = gm->level;
        probe.state = StateName(*gm);
        const EndUi* end = gm->endUi.Get();
        probe.endShown = end && end->Owner().ActiveInHierarchy();
    }
    FacePartsController* controller = scene.FindFirst<FacePartsController>();
    if (!controller) return probe;
    const engine::SceneObject* carrier = nullptr;
    // The surface's parent is what the correct places turn with. With no surface or no parent it
    // stays null, and the places are reported as taken at rest.
    if (const engine::Collider* surface = FaceSurface(scene)) carrier = surface->Owner().Parent();
    for (const engine::Ref<FaceParts>& ref : controller->partsList) {
        const FaceParts* part = ref.Get();
        // Empty references are left out, so an index into probe.parts need not match one into
        // partsList.
        if (!part) continue;
        PartProbe p;
        p.type = part->partsType;
        p.fixed = part->status == PartsStatus::Fixed;
        p.shown = part->Owner().ActiveInHierarchy();
        p.angles = part->rotationAngles;
        p.position = part->GetTransform().Position();
        p.correctPlace = CorrectPlaceNow(part->correctPosition, carrier);
        const PointProbe seen = ProbePoint(scene, p.position);
        p.screen = seen.screen;
        p.inView = seen.inView;
        p.inFrontOfFace = seen.inFrontOfFace;
        probe.parts.push_back(p);
    }
    return probe;
}

PointProbe ProbePoint(engine::Scene& scene, engine::Vec3 world) {
    PointProbe p;
    const engine::Collider* surface = FaceSurface(scene);
    // The camera is chosen by the layer of the face's surface, so with no face, or no enabled
    // camera drawing that layer, the point keeps its default values.
    engine::Camera* cam = surface ? CameraFor(scene, surface->Owner().Layer()) : nullptr;
    if (!cam) return p;
    const engine::ScreenSize screen = scene.Touches().Screen();
    p.screen = cam->ToScreen(world);
    // The depth test comes first because a point behind the camera can still have x and y inside
    // the screen. The edges count as in view: on a screen 100 wide, x = 100 passes.
    p.inView = p.screen.z > cam->nearClip && p.screen.x >= 0 && p.screen.y >= 0 &&
               p.screen.x <= static_cast<float>(screen.width) &&
               p.screen.y <= static_cast<float>(screen.height);
    p.inFrontOfFace = IsInFrontOfFace(*cam, world, surface);
    return p;
}

std::string StateProbeMembers(const StateProbe& probe) {
    std::string parts;
    for (const PartProbe& p : probe.parts) {
        if (!parts.empty()) parts += ',';
        // Doubled braces print as single ones. The type name goes between quotes without
        // JsonString, so it must not contain characters that JSON needs escaped.
        parts += fmt::format(
            "{{\"type\":\"{}\",\"fixed\":{},\"shown\":{},\"angles\":{},\"position\":{},"
            "\"correctPosition\":{},\"screen\":{},\"inView\":{},\"inFrontOfFace\":{},"
            "\"drawn\":{}}}",
            FacePartsTypeName(p.type), p.fixed, p.shown, Vec(p.angles), Vec(p.position),
            Vec(p.correctPlace), Vec(engine::Vec2{p.screen.x, p.screen.y}), p.inView,
            p.inFrontOfFace, p.Drawn());
    }
    return fmt::format(
        "\"scene\":{},\"savedLevel\":{},\"level\":{},\"state\":\"{}\",\"endShown\":{},"
        "\"parts\":[{}]",
        JsonString(probe.scene), probe.savedLevel, probe.level, probe.state, probe.endShown, parts);
}

std::string NativeProbeJson(engine::Scene& scene, long long framesRun) {
    const engine::ScreenSize screen = scene.Touches().Screen();
    return fmt::format("{{\"frames\":{},\"framebuffer\":[{},{}],{}}}\n", framesRun, screen.width,
                       screen.height, StateProbeMembers(ProbeState(scene)));
}

bool WriteProbeFile(const std::filesystem::path& file, const std::string& json) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json;
    // Closing flushes what is still buffered, so a write that fails only then, on a full disk say,
    // is caught by the test below. A file that could not be opened fails the same test.
    out.close();
    if (!out) {
        engine::Log::Error("Probe " + file.string() + " cannot be written.");
        return false;
    }
    return true;
}

}  // namespace game
