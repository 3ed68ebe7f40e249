#pragma once

// Records what the game plays through SDL's disk audio driver, which writes the mixed output to a file.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class AudioBackend;
}  // namespace engine

namespace testing_support {

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DiskRecording {
    std::optional<std::string> skipped;  // why no recording could be made
    std::vector<int16_t> samples;        // interleaved stereo, 16-bit
};

// Opens the SDL backend on the disk driver, gives a fresh headless engine that uses it to `play`, and
// returns what the driver wrote once the engine has closed the device. `play` should run frames with real
// waits between them, so the driver's thread mixes while they run. `setUp` may adjust the backend first.
DiskRecording RecordDiskAudio(const std::function<void(engine::Engine&)>& play,
                              const std::function<void(engine::AudioBackend&)>& setUp = {});

// Root mean square of a stretch of samples (all of them by default).
double Rms(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX);

// Runs `frames` frames of 1/60 s, each followed by a real wait of 16 ms.
void RunRealFrames(engine::Engine& engine, int frames);

}  // namespace testing_support
