/*
 * Gives the version text, preferring a scene's AppVersion service to the macro the build defines.
 */
#include "game/flow/app_version.h"

#include "engine/scene/scene.h"

#ifndef FACESLING_VERSION
#error "FACESLING_VERSION must be defined by the build (game/CMakeLists.txt)"
#endif

namespace game {

AppVersion AppVersion::FromBuild() {
    return AppVersion(FACESLING_VERSION);
}

// A null scene is allowed and gives the build's text.
std::string AppVersion::Of(const engine::Scene* scene) {
    if (scene)
        if (const AppVersion* reported = scene->GetService<AppVersion>()) return reported->Text();
    return FromBuild().Text();
}

}  // namespace game
