#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as interleaved signed 16-bit PCM. The game's clips and music are synthesised
// at start-up and handed to AudioSources; the SDL backend wraps a clip for the mixer on its first play.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;  // interleaved, channels values per frame

    // Length in seconds.
    float length() const {
        return samples.empty() ? 0.0f : float(samples.size() / channels) / float(sampleRate);
    }
};

}  // namespace engine
