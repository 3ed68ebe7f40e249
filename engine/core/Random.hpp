#pragma once

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

// The engine's seedable source of random numbers, with the game's bound rules: a real drawn between a and
// b includes both bounds; an integer drawn between a and b includes a and excludes b.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 1) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }

    float Range(float a, float b);
    // a <= n < b; a when the range is empty.
    int Range(int a, int b);
    // A real in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();

private:
    std::mt19937 generator_;
};

// Static access to the current engine's random source.
class Random {
public:
    static float Range(float a, float b);
    static int Range(int a, int b);
    static glm::vec3 insideUnitSphere();
    static void InitState(uint32_t seed);
};

}  // namespace engine
