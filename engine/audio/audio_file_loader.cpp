// Reading an audio file from disk and handing it to the decoder its extension names.
#include <cctype>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/audio_decoder.h"
#include "engine/io/file/file_reader.h"
#include "engine/log/log.h"

namespace engine {

// Reads the whole file, picks the decoder by extension and returns null after one logged error if
// any step fails.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::filesystem::path& file,
                                             const std::string& resourcePath) {
    std::string readError;
    std::optional<std::vector<std::uint8_t>> bytes =
        ReadWholeFile(file, file_limits::kSound, readError);
    if (!bytes) {
        Log::Error(fmt::format("Audio clip \"{}\" cannot be read: {}.", resourcePath, readError));
        return nullptr;
    }
    std::string extension = file.extension().string();
    // Lower case lets ".WAV" match. The cast to unsigned char is needed because tolower is
    // undefined for negative values, which a plain char may hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (extension == ".wav")
        clip = DecodeWav(*bytes, file.stem().string(), error);
    else if (extension == ".ogg")
        clip = DecodeOggVorbis(*bytes, file.stem().string(), error);
    else
        error = "unknown audio extension \"" + extension + "\"";
    // An unknown extension also lands here, with clip still null and its own message.
    if (!clip) {
        Log::Error(fmt::format("Audio clip \"{}\" cannot be decoded: {}.", resourcePath, error));
        return nullptr;
    }
    // AudioClipHandle::Set falls back on this path when it is given none.
    clip->SetPath(resourcePath);
    return clip;
}

}  // namespace engine
