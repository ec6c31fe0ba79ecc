#pragma once
// StateProbe: what a test or a diagnostic script may ask of a running game: the
// scene, the level, whether the end screen shows, and for every face part where it
// is, where it belongs, and whether the player can see it there. The browser page and
// the native --probe file give the same fields; each platform adds its own.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/scene.h"
#include "game/data/face_parts_type.h"

namespace game {

struct PartProbe {
    FacePartsType type = FacePartsType::Nose;
    bool fixed = false;           // stuck on the face
    bool shown = false;           // its object is active
    engine::Vec2 angles{};        // the judged angles, degrees (zero until shot)
    engine::Vec3 position{};      // world
    engine::Vec3 correctPlace{};  // world: where it belongs, as the head stands now
    engine::Vec3 screen{};        // framebuffer pixels (origin bottom-left), z = depth
    bool inView = false;          // in front of the camera and inside the screen
    bool inFrontOfFace = false;   // no face surface between the camera and the part
    bool Drawn() const { return shown && inView && inFrontOfFace; }
};

struct StateProbe {
    std::string scene;
    int level = -1;  // the level being played; -1 outside the game scene
    int savedLevel = 0;
    std::string state = "none";  // start, play, end, or none outside the game scene
    bool endShown = false;
    std::vector<PartProbe> parts;  // in registration order
};

// Where a world point shows: on the screen, and whether the face hides it.
struct PointProbe {
    engine::Vec3 screen{};  // framebuffer pixels (origin bottom-left), z = depth
    bool inView = false;
    bool inFrontOfFace = false;
    bool IsVisible() const { return inView && inFrontOfFace; }
};

StateProbe ProbeState(engine::Scene& scene);
PointProbe ProbePoint(engine::Scene& scene, engine::Vec3 world);
// The probe's fields as JSON members, without the surrounding braces, so a platform
// can put its own beside them.
std::string StateProbeMembers(const StateProbe& probe);
// The whole native probe: frames run, framebuffer size and the members above.
std::string NativeProbeJson(engine::Scene& scene, long long framesRun);
// False, with a logged error naming the file, when it cannot be written.
bool WriteProbeFile(const std::filesystem::path& file, const std::string& json);

}  // namespace game
