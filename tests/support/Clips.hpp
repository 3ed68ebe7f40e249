#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace testing_support {

// A silent mono clip of the given length; the recording backend only needs its name and length.
inline std::shared_ptr<engine::AudioClip> Clip(std::string name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 1000;
    clip->channels = 1;
    clip->samples.assign(size_t(seconds * 1000.0 + 0.5), 0);
    return clip;
}

}  // namespace testing_support
