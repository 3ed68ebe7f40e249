#pragma once

namespace engine {

// Plays the engine's sound. The SDL2_mixer backend drives the speakers; the null backend records what
// would have played, for tests and headless runs.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
};

}  // namespace engine
