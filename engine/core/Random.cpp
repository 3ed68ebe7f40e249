/*
 * Turns one seeded generator into reals, integers and points of a sphere; the static calls forward
 * to the current engine's source, so their draws share one sequence and their order affects
 * repeatable results.
 */
#include "engine/core/Random.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.hpp"

namespace engine {

float RandomSource::Range(float a, float b) {
    // Equal bounds return without a draw, so the sequence does not advance.
    if (a == b) return a;
    float lo = std::min(a, b), hi = std::max(a, b);
    // Both bounds included: draw in the closed interval.
    std::uniform_real_distribution<float> d(lo, std::nextafter(hi, hi + 1.0f));
    return std::min(d(generator_), hi);
}

int RandomSource::Range(int a, int b) {
    if (b <= a) return a;
    // The distribution includes its upper bound, hence b - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(generator_);
}

float RandomSource::Value() { return Range(0.0f, 1.0f); }

glm::vec3 RandomSource::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, glm::two_pi<float>());
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly: a Value of
// 0.125 gives radius 0.5, which encloses an eighth of the volume.
glm::vec3 RandomSource::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

float Random::Range(float a, float b) { return Engine::Current().random().Range(a, b); }
int Random::Range(int a, int b) { return Engine::Current().random().Range(a, b); }
glm::vec3 Random::insideUnitSphere() { return Engine::Current().random().InsideUnitSphere(); }
void Random::InitState(uint32_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace engine
