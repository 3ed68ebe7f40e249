/*
 * Keeps intensities linear up to the knee and compresses higher ones: 20 becomes about 4.3.
 */
#include "engine/render/Light.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Light::effectiveIntensity() const {
    if (intensity <= kIntensityKnee) return std::max(intensity, 0.0f);
    return kIntensityKnee * (1.0f + std::log(intensity / kIntensityKnee) * 0.5f);
}

}  // namespace engine
