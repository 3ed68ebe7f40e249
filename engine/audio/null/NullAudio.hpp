#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

// The audio backend of headless runs and tests: plays nothing, records every voice (which source's
// object, which clip, how loud, looping or not) and keeps the clock of each, so a voice stops sounding
// once its clip's length has passed in game time. AudioSources install it by themselves when the engine
// has no backend; tests read the record back through voices() and the queries below.
class NullAudio final : public AudioBackend {
public:
    // One voice started on a source, kept after it ends.
    struct Voice {
        AudioSourceId sourceId = 0;
        std::string source;  // the source's object name
        std::string clip;    // the clip's name
        double clipLength = 0.0;
        float scale = 1.0f;
        float startLoudness = 0.0f;  // source volume × scale × master when it started
        float sourceVolume = 1.0f;   // the source's volume now (or when the voice ended)
        bool loop = false;
        bool oneShot = false;
        double startedAt = 0.0;
        std::optional<double> stoppedAt;  // when Stop (or a restart of the source's clip) cut it
        std::optional<double> pausedAt;
        double pausedFor = 0.0;
    };

    // `clock` gives the game time; by default the current engine's.
    explicit NullAudio(std::function<double()> clock = {});

    void StartVoice(const VoiceStart& voice) override;
    void StopVoices(AudioSourceId source) override;
    void SetSourceVolume(AudioSourceId source, float volume) override;
    void SetPaused(AudioSourceId source, bool paused) override;
    bool IsPlaying(AudioSourceId source) const override;
    void Update(double time) override;

    // Every voice started, oldest first (the oldest ended ones are forgotten past kKeptVoices).
    const std::deque<Voice>& voices() const { return voices_; }
    // The latest voice started, or the latest on the source with that id; nullptr when none.
    const Voice* Last() const;
    const Voice* LastOn(AudioSourceId source) const;
    // Voices sounding now.
    std::vector<const Voice*> Sounding() const;
    // How many voices have played a clip of that name.
    int PlayCount(std::string_view clipName) const;
    // Whether this voice is sounding now, and how loud it is now (0 when it is not).
    bool IsSounding(const Voice& voice) const;
    float Loudness(const Voice& voice) const;

    // Ended voices beyond this many are dropped, oldest first, so a long silent run stays small.
    static constexpr size_t kKeptVoices = 4096;

protected:
    void MasterChanged() override {}

private:
    double now() const;
    // Not stopped and not past the end of its clip; a paused voice is live but not sounding.
    bool IsLive(const Voice& voice) const;

    std::function<double()> clock_;
    std::deque<Voice> voices_;
};

}  // namespace engine
