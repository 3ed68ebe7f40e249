/*
 * Holds the master volume and mute shared by the backends, reporting each setter call through
 * MasterChanged and letting Update run once per frame number.
 */
#include "engine/audio/AudioBackend.hpp"

#include <algorithm>

namespace engine {

void AudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    MasterChanged();
}

void AudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    MasterChanged();
}

void AudioBackend::UpdateOnce(int64_t frame, double time) {
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;
    Update(time);
}

}  // namespace engine
