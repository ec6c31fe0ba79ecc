/*
 * Plays each voice through its own AL source, found by id in sources_, and shares one uploaded
 * buffer among the voices that play the same clip. Open makes the context current, and the later
 * AL calls depend on that. Play joins the two maps: it finds the source, gets the buffer from
 * BufferFor and starts it. An id without a source is ignored, or reads as stopped at position 0.
 * Buffers hold their clips weakly, so Update has to be called now and then to free those whose
 * clips are gone.
 */
#include "engine/platform/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"

namespace engine {

namespace {

ALCdevice* AsDevice(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* AsContext(void* c) {
    return static_cast<ALCcontext*>(c);
}

// Opens the default device without the drivers' own lines on stderr: without a sound
// card OpenAL Soft and the ALSA library each print theirs, and the game says it once.
// A user who sets ALSOFT_LOGLEVEL asked for the drivers' lines and gets them.
ALCdevice* OpenDefaultDeviceQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    if (std::getenv("ALSOFT_LOGLEVEL")) return alcOpenDevice(nullptr);
    // The libraries write to the process's stderr themselves, so the descriptor is pointed at a
    // temporary file for the length of the open, with a duplicate kept to restore it. If any step
    // fails, the device is opened with stderr as it was.
    std::FILE* held = std::tmpfile();
    const int saved = held ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (held) std::fclose(held);
        return alcOpenDevice(nullptr);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    // Flushed before the descriptor is restored, so text still buffered lands in the file and gets
    // filtered too.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The window opens meanwhile on the main thread: its log lines ("[level] ...") were
    // held with the drivers' and go out now.
    std::rewind(held);
    char chunk[1024];
    // A line longer than the chunk comes in pieces, and only its first piece decides. A
    // 1500-character line starting with '[' is read as 1023 and then 477 characters; the second
    // piece has no '[' but is kept with the first.
    bool isLineStart = true, isKept = false;
    while (std::fgets(chunk, sizeof chunk, held)) {
        if (isLineStart) isKept = chunk[0] == '[';
        if (isKept) std::fputs(chunk, stderr);
        isLineStart = std::strchr(chunk, '\n') != nullptr;
    }
    std::fclose(held);
    return device;
#endif
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
    std::string failure;
    auto backend = Open(failure);
    if (!backend) Log::Info(failure);
    return backend;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& failure) {
    ALCdevice* device = OpenDefaultDeviceQuietly();
    if (!device) {
        failure = "OpenAL: no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        failure = "OpenAL: the sound device has no usable context";
        // The context goes before its device: AL will not close a device that still has contexts.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources go first, since AL refuses to delete a buffer still attached to one. The context is
    // then released before it is destroyed, and the device closes last.
    for (auto& [id, source] : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [key, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
}

VoiceId OpenAlAudioBackend::CreateVoice() {
    ALuint source = 0;
    // Clears any earlier error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("OpenAL: out of sources; this sound stays silent");
        return {};
    }
    // Ids count up from 1 and are separate from AL's source names, which AL may reuse: a stale id
    // does not reach a newer voice's source.
    std::uint32_t id = nextId_++;
    sources_[id] = source;
    return {id};
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = sources_.find(voice.value);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
}

unsigned OpenAlAudioBackend::SourceOf(VoiceId voice) const {
    auto it = sources_.find(voice.value);
    return it == sources_.end() ? 0 : it->second;
}

unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || !clip->IsValid() || clip->Samples().empty()) return 0;
    auto it = buffers_.find(clip.get());
    // The key is an address, which a new clip may take over from a dead one. An expired entry
    // therefore holds another clip's samples and is replaced below.
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
    if (clip->Channels() > 2) {
        Log::Warning(fmt::format("Audio clip '{}': {} channels; only mono and stereo play",
                                 clip->Name(), clip->Channels()));
        return 0;
    }
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // AL copies the samples, so the clip may go away afterwards. The size is in bytes: 1000
    // samples give 2000.
    alBufferData(buffer, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)),
                 clip->SampleRate());
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlAudioBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float pitch,
                              float volume, bool loop) {
    unsigned source = SourceOf(voice);
    if (!source) return;
    // AL does not change the buffer of a playing or paused source, so it stops first. Detaching
    // the old buffer also keeps the previous clip from being resumed when the new one cannot play,
    // and lets Update free it.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    unsigned buffer = BufferFor(clip);
    if (!buffer) return;  // nothing to play: the voice reads as stopped
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    SetPitch(voice, pitch);
    SetVolume(voice, volume);
    SetLoop(voice, loop);
    alSourceRewind(source);
    alSourcePlay(source);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    // Pausing anything but a playing voice is ignored, so a later Resume cannot start it.
    if (StateOf(voice) == AL_PLAYING) alSourcePause(SourceOf(voice));
}

void OpenAlAudioBackend::Resume(VoiceId voice) {
    // Playing a paused source continues from where it stopped.
    if (StateOf(voice) == AL_PAUSED) alSourcePlay(SourceOf(voice));
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (unsigned source = SourceOf(voice)) {
        alSourceStop(source);
        // Rewinding puts the position back to 0; the voice then reads as neither playing nor
        // paused.
        alSourceRewind(source);
    }
}

int OpenAlAudioBackend::StateOf(VoiceId voice) const {
    unsigned source = SourceOf(voice);
    if (!source) return AL_STOPPED;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    return StateOf(voice) == AL_PLAYING;
}

bool OpenAlAudioBackend::IsPaused(VoiceId voice) const {
    return StateOf(voice) == AL_PAUSED;
}

float OpenAlAudioBackend::PlaybackPosition(VoiceId voice) const {
    unsigned source = SourceOf(voice);
    if (!source) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    // AL refuses negative pitch; NaN becomes 0 as well.
    if (unsigned source = SourceOf(voice)) alSourcef(source, AL_PITCH, pitch > 0.0f ? pitch : 0.0f);
}

void OpenAlAudioBackend::SetVolume(VoiceId voice, float volume) {
    // Held to 0..1: 1.5 becomes 1 and -0.2 becomes 0. NaN fails both comparisons and gives 0.
    float gain = volume > 1.0f ? 1.0f : (volume > 0.0f ? volume : 0.0f);
    if (unsigned source = SourceOf(voice)) alSourcef(source, AL_GAIN, gain);
}

void OpenAlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (unsigned source = SourceOf(voice)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Update(float) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // An expired clip's buffer may still be sounding, or attached to a stopped source, and AL
        // would refuse to delete it. It stays until a later Update finds that Play or DestroyVoice
        // has let it go.
        bool isUsed = false;
        for (auto& [id, source] : sources_) {
            ALint attached = 0;
            alGetSourcei(source, AL_BUFFER, &attached);
            isUsed = isUsed || static_cast<unsigned>(attached) == it->second.buffer;
        }
        if (!isUsed) {
            alDeleteBuffers(1, &it->second.buffer);
            // erase gives the next entry, so this branch must not advance the iterator as well.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<AudioBackend> CreateAudioBackend(const GameClock* clock) {
    return AudioBackendOrFallback(OpenAlAudioBackend::Open(), clock);
}

std::unique_ptr<AudioBackend> AudioBackendOrFallback(std::unique_ptr<OpenAlAudioBackend> device,
                                                     const GameClock* clock) {
    // An open device keeps its own time, so the clock matters only to the silent backend.
    if (device) return device;
    NullAudioBackendDesc desc;
    desc.clock = clock;
    desc.isFallback = true;
    return std::make_unique<NullAudioBackend>(desc);
}

}  // namespace engine
