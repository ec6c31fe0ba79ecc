#pragma once
// AssetPacks: assets that arrive after the start. The browser build leaves some models
// out of its first download and fetches them when a level needs them; whoever loads
// such a level asks for its pack first. Reached through scene.GetService<AssetPacks>();
// where there is no such service, every asset is already at hand.

#include <functional>
#include <string>

namespace engine {

class AssetPacks {
  public:
    // Told whether the pack's files can now be read (false: already logged why).
    using Done = std::function<void(bool isReady)>;

    virtual ~AssetPacks() = default;
    // `done` runs once: at once when the pack is at hand or no pack has that name,
    // later when it must be fetched first.
    virtual void Require(const std::string& name, Done done) = 0;
};

}  // namespace engine
