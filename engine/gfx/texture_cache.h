#pragma once
// TextureCache: GPU copies of CPU textures (RGBA8, linear filtering, mipmaps),
// uploaded again when a texture's revision moves and freed once it is gone. Also
// holds the 1x1 white texture used when a material has none.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL name for `texture`; the white texture for null or invalid ones.
    unsigned Get(const std::shared_ptr<Texture>& texture);
    // Whether every pixel of `texture`'s last upload has full alpha (true for the white
    // texture): drawn untinted it covers what is behind and needs no blending.
    bool IsOpaque(const std::shared_ptr<Texture>& texture) const;
    unsigned White();
    void Prune();

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        unsigned id = 0;
        std::uint64_t revision = 0;
        bool isOpaque = false;
    };
    static void Upload(const Texture& texture, unsigned id);

    std::unordered_map<const Texture*, Entry> entries_;
    unsigned white_ = 0;
};

}  // namespace engine
