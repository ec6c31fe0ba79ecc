#pragma once
// AppVersion: the version text the game reports. The build stamps its project
// version in; a scene may carry an AppVersion service instead (other shells, tests).

#include <string>

namespace engine {
class Scene;
}

namespace game {

class AppVersion {
  public:
    explicit AppVersion(std::string text) : _text(std::move(text)) {}

    // The version of this build, as the project's CMake version gives it.
    static AppVersion FromBuild();
    // The scene's AppVersion service when it has one, else the build's.
    static std::string Of(const engine::Scene* scene);

    const std::string& Text() const { return _text; }

  private:
    std::string _text;
};

}  // namespace game
