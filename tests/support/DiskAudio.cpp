/*
 * Captures the sound an engine run produces as 16-bit samples, by pointing SDL at its disk driver
 * and reading the raw file back. RecordDiskAudio hands the engine to a callback, which can pace it
 * with RunRealFrames; Rms then measures loudness over any stretch of the result.
 */
#include "tests/support/DiskAudio.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <SDL.h>

#include "engine/audio/sdl/SdlAudio.hpp"
#include "engine/core/Engine.hpp"

#include "tests/support/Headless.hpp"
#include "tests/support/TempDir.hpp"

namespace testing_support {

DiskRecording RecordDiskAudio(const std::function<void(engine::Engine&)>& play,
                              const std::function<void(engine::AudioBackend&)>& setUp) {
    DiskRecording r;
    // The driver is chosen when SDL audio opens, so the variables set below would come too late.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        r.skipped = "SDL audio is already open in this process";
        return r;
    }
    const TempDir folder;
    const std::string path = (folder / "output.raw").string();
    {
        // Declared before the backend and engine, so both variables outlive them and are restored
        // last.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        std::string error;
        auto backend = engine::MakeSdlAudioBackend(&error);
        if (!backend) {
            r.skipped = "the disk audio driver is unavailable: " + error;
            return r;
        }
        if (std::string(SDL_GetCurrentAudioDriver()) != "disk") {
            r.skipped = std::string("SDL chose the driver ") + SDL_GetCurrentAudioDriver();
            return r;
        }
        if (setUp) setUp(*backend);
        engine::Engine engine(HeadlessOptions());
        engine.SetAudio(std::move(backend));
        play(engine);
    }  // the engine closes the device here, which flushes the file

    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd trailing byte is dropped: 5 bytes give 2 samples.
    r.samples.resize(bytes.size() / 2);
    std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
    return r;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
    // Clamping makes the SIZE_MAX default mean the end; an empty range then returns 0 instead of
    // dividing by zero. Samples 3 and -4 give sqrt(25 / 2), about 3.54.
    to = std::min(to, samples.size());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * double(samples[i]);
    return std::sqrt(sum / double(to - from));
}

void RunRealFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

}  // namespace testing_support
