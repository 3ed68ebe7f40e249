/*
 * Plays voices through SDL2_mixer, with one slot per mixer channel recording which source it
 * serves. StartVoice gets a device-format chunk from the cache, picks a channel, fills the slot
 * and starts the sound; the other calls scan the slots for the source's id and act on the matching
 * channels. MakeSdlAudioBackend opens the device first, and the backend it returns closes it
 * again, so the object must exist only while the device is open.
 */
#include "engine/audio/sdl/SdlAudio.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// At 44100 Hz, 1024 frames are about 23 ms of sound per buffer.
constexpr int kBufferFrames = 1024;
constexpr int kMixerChannels = 32;
// Past this many overlapping sounds the oldest one-shot makes room instead of the mixer growing.
constexpr int kMaxMixerChannels = 256;

// Maps loudness to the mixer's integer range, where MIX_MAX_VOLUME is 128: 0.5 becomes 64, and a
// one-shot scaled past 1 is capped at 128.
int MixVolume(float loudness) {
    return std::clamp(int(std::lround(loudness * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

class SdlAudio final : public AudioBackend {
public:
    SdlAudio(int frequency, Uint16 format, int channels)
        : frequency_(frequency), format_(format), deviceChannels_(channels) {
        // Sized by what the mixer granted, so that slot i always describes channel i.
        slots_.resize(size_t(Mix_AllocateChannels(kMixerChannels)));
    }

    ~SdlAudio() override {
        // Sound stops before the chunks are freed. Freeing a chunk made by Mix_QuickLoad_RAW
        // leaves its samples alone; they go with the members, after this body has closed the
        // device.
        Mix_HaltChannel(-1);
        for (auto& entry : chunks_) Mix_FreeChunk(entry.second.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void StartVoice(const VoiceStart& voice) override {
        // Looked up before anything is halted, so a clip that cannot play leaves the source's
        // current one sounding.
        Mix_Chunk* chunk = ChunkFor(voice.clip);
        if (!chunk) return;
        SetSourceVolume(voice.source, voice.sourceVolume);
        int channel = -1;
        if (!voice.oneShot) {
            // The source's own clip restarts on the channel it had.
            for (size_t i = 0; i < slots_.size(); ++i) {
                // Matches a finished clip's slot too, as long as it has not been cleared.
                if (slots_[i].source == voice.source && !slots_[i].oneShot) {
                    Mix_HaltChannel(int(i));
                    channel = int(i);
                    break;
                }
            }
        }
        if (channel < 0) channel = FreeChannel();
        Slot& slot = slots_[size_t(channel)];
        // Overwrites whatever an ended or evicted sound left in the slot. The rising number lets
        // FreeChannel tell which sound is oldest.
        slot = {voice.source, voice.oneShot, voice.scale, voice.sourceVolume, ++started_};
        Mix_Volume(channel, MixVolume(slot.sourceVolume * slot.scale * masterGain()));
        // The argument counts repeats: -1 loops until halted, 0 plays once.
        if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
            LogWarning("Could not play \"{}\" on \"{}\": {}", voice.clip->name, voice.sourceName,
                       Mix_GetError());
            // An empty slot makes the channel free again and keeps later calls for this source
            // away from it.
            slot = {};
        }
    }

    void StopVoices(AudioSourceId source) override {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].source != source) continue;
            Mix_HaltChannel(int(i));
            slots_[i] = {};
        }
    }

    void SetSourceVolume(AudioSourceId source, float volume) override {
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            if (slot.source != source) continue;
            slot.sourceVolume = volume;
            Mix_Volume(int(i), MixVolume(volume * slot.scale * masterGain()));
        }
    }

    void SetPaused(AudioSourceId source, bool paused) override {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].source != source) continue;
            if (paused) {
                Mix_Pause(int(i));
            } else {
                Mix_Resume(int(i));
            }
        }
    }

    bool IsPlaying(AudioSourceId source) const override {
        for (size_t i = 0; i < slots_.size(); ++i) {
            // Mix_Playing counts a paused channel as playing.
            if (slots_[i].source == source && Mix_Playing(int(i)) && !Mix_Paused(int(i))) return true;
        }
        return false;
    }

    void Update(double) override {
        for (size_t i = 0; i < slots_.size(); ++i) {
            // A paused channel still counts as playing, so its slot survives until it is resumed
            // or stopped.
            if (slots_[i].source && !Mix_Playing(int(i))) slots_[i] = {};
        }
    }

protected:
    void MasterChanged() override {
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& slot = slots_[i];
            if (slot.source) Mix_Volume(int(i), MixVolume(slot.sourceVolume * slot.scale * masterGain()));
        }
    }

private:
    // Who a mixer channel plays for. A channel whose sound has ended is free even before Update sees it.
    struct Slot {
        // 0 marks a slot that serves nobody.
        AudioSourceId source = 0;
        bool oneShot = false;
        float scale = 1.0f;
        float sourceVolume = 1.0f;
        uint64_t startOrder = 0;
    };
    // A clip in the device's format. The chunk points into `pcm`, which the backend owns, or straight into
    // the clip's samples when they need no conversion.
    struct Converted {
        std::shared_ptr<AudioClip> clip;  // kept so the key's address is never reused by another clip
        std::vector<Uint8> pcm;
        // Null when the clip has no whole frame or could not be converted.
        Mix_Chunk* chunk = nullptr;
    };

    // Tries an idle channel first, then growth, then eviction. The returned slot may still hold
    // its former owner's data, which StartVoice replaces.
    int FreeChannel() {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].source || !Mix_Playing(int(i))) return int(i);
        }
        if (int(slots_.size()) < kMaxMixerChannels) {
            size_t first = slots_.size();
            // Doubles from 32 through 64 and 128 up to 256. The mixer may grant less, so the real
            // count is stored, and without growth the search falls through to eviction.
            int grown = std::min(int(slots_.size()) * 2, kMaxMixerChannels);
            slots_.resize(size_t(Mix_AllocateChannels(grown)));
            if (slots_.size() > first) return int(first);
        }
        // Every channel is busy: the oldest one-shot (or, failing that, the oldest sound) gives way.
        auto oldest = [](const Slot& a, const Slot& b) {
            // One-shots sort before own clips whatever their age: with a clip started 1st and
            // one-shots started 5th and 9th, the 5th gives way.
            if (a.oneShot != b.oneShot) return a.oneShot;
            return a.startOrder < b.startOrder;
        };
        int channel = int(std::min_element(slots_.begin(), slots_.end(), oldest) - slots_.begin());
        Mix_HaltChannel(channel);
        return channel;
    }

    // Converts a clip on its first use and then answers from the cache by address. A clip's
    // samples must therefore not change after its first play: the chunk either points at them or
    // holds a copy that would not follow.
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
        if (!clip) return nullptr;
        auto found = chunks_.find(clip.get());
        if (found != chunks_.end()) return found->second.chunk;

        Converted converted;
        converted.clip = clip;
        if (clip->channels > 0 && clip->sampleRate > 0) {
            // The division drops an incomplete last frame: 5 stereo samples give 2 frames, or 8
            // bytes.
            size_t frames = clip->samples.size() / size_t(clip->channels);
            size_t bytes = frames * size_t(clip->channels) * sizeof(int16_t);
            SDL_AudioCVT cvt;
            // Negative means the conversion is impossible, 0 that none is needed, and 1 that the
            // samples must be converted.
            int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels), clip->sampleRate,
                                           format_, Uint8(deviceChannels_), frequency_);
            if (needed < 0) {
                LogWarning("Clip \"{}\" cannot be converted for the audio device: {}", clip->name,
                           SDL_GetError());
            } else if (bytes > 0 && !needed) {
                // Already in the device's format: the mixer plays the clip's own samples, which stay put
                // while the clip is held here, instead of a copy (the songs are megabytes each).
                converted.chunk =
                    Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()), Uint32(bytes));
            } else if (bytes > 0) {
                // SDL converts in place, so the buffer needs room for the largest intermediate
                // size: 1000 bytes with a len_mult of 4 take 4000.
                converted.pcm.resize(bytes * size_t(cvt.len_mult));
                std::memcpy(converted.pcm.data(), clip->samples.data(), bytes);
                cvt.buf = converted.pcm.data();
                cvt.len = int(bytes);
                SDL_ConvertAudio(&cvt);
                converted.pcm.resize(size_t(cvt.len_cvt));
                // The pointer is taken after the last resize. Moving the vector into the map hands
                // over its buffer without relocating it, so the chunk stays valid.
                converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), Uint32(converted.pcm.size()));
            }
        }
        // A clip that cannot play is remembered too, so it is reported once.
        return chunks_.emplace(clip.get(), std::move(converted)).first->second.chunk;
    }

    int frequency_;
    Uint16 format_;
    int deviceChannels_;
    std::vector<Slot> slots_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    uint64_t started_ = 0;
};

}  // namespace

// Returns null on failure, with the reason in `error` if the caller gave one.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend(std::string* error) {
    auto fail = [&](std::string reason) -> std::unique_ptr<AudioBackend> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return fail(fmt::format("SDL audio could not start: {}", SDL_GetError()));
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        // The message is built before the subsystem shuts down, while the driver name and error
        // text can still be read.
        std::string reason = fmt::format("no audio device could be opened (driver {}): {}",
                                         driver ? driver : "none", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(reason));
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may open with another rate or channel count than requested, so clips are
    // converted to what it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log("Audio device open: {} Hz, {} channels, driver {}", frequency, channels, driver ? driver : "none");
    return std::make_unique<SdlAudio>(frequency, format, channels);
}

}  // namespace engine
