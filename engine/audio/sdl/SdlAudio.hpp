#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

// Opens the default audio device through SDL2_mixer (44100 Hz, stereo, 32 mixer channels to begin with,
// more when that many sounds overlap) and returns the backend that plays AudioSources on it. Each voice
// gets a mixer channel of its own whose volume is the source's volume times the voice's scale; a clip is
// converted to the device's format on its first play and kept. Returns nullptr, with the reason in
// `*error`, when the audio subsystem or the device cannot be opened; the game then runs silent.
// Closes the device when the backend is destroyed.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend(std::string* error = nullptr);

}  // namespace engine
