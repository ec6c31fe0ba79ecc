#pragma once
// AudioClipHandle: a serialised reference to a clip by resource path. The resources
// resolve the path and call Set; copies share the loaded clip.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/reflect.h"

namespace engine {

class AudioClipHandle final : public AssetHandleBase {
  public:
    static constexpr const char* kAssetKind = "AudioClip";

    AudioClipHandle() = default;
    AudioClipHandle(std::shared_ptr<const AudioClip> clip) { Set(std::move(clip)); }
    AudioClipHandle(const AudioClipHandle& o) { CopyFrom(o); }
    AudioClipHandle& operator=(const AudioClipHandle& o) {
        CopyFrom(o);
        return *this;
    }

    const char* AssetKind() const override { return kAssetKind; }
    void CopyFrom(const AssetHandleBase& other) override;

    // Names a path without loading (the clip reads empty until Set).
    void SetPath(std::string path);
    // Stores a loaded clip; the path becomes `path`, or the clip's own when empty.
    void Set(std::shared_ptr<const AudioClip> clip, std::string path = {});
    const std::shared_ptr<const AudioClip>& Get() const { return clip_; }
    const AudioClip* operator->() const { return clip_.get(); }
    explicit operator bool() const { return clip_ != nullptr; }

  private:
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine
