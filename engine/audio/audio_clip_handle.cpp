/*
 * Keeps a handle's clip and path in step whenever either is replaced or copied.
 */
#include "engine/audio/audio_clip_handle.h"

namespace engine {

void AudioClipHandle::CopyFrom(const AssetHandleBase& other) {
    if (&other == this) return;
    // A handle of another asset kind is ignored and this one stays unchanged.
    if (auto* same = dynamic_cast<const AudioClipHandle*>(&other)) {
        clip_ = same->clip_;
        path_ = same->path_;
    }
}

void AudioClipHandle::SetPath(std::string path) {
    if (path != path_) clip_.reset();  // the old clip belonged to the old path
    path_ = std::move(path);
}

void AudioClipHandle::Set(std::shared_ptr<const AudioClip> clip, std::string path) {
    clip_ = std::move(clip);
    // A null clip without a path leaves both empty.
    if (path.empty() && clip_) path = clip_->Path();
    path_ = std::move(path);
}

}  // namespace engine
