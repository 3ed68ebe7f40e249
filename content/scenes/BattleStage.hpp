#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.hpp"

namespace content::stage {

// Where the battle happens, in world space. The fleet's formation is far and high (y 35 to 66, z 80 to
// 140); the player's ship sits near the origin with its nose raised towards it, so the board on its deck
// faces the camera and reads as a flat square in the lower half of a portrait screen while the fleet
// fills the upper half.
inline constexpr glm::vec3 kShipPosition{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kShipEuler{-55.0f, 0.0f, 0.0f};
inline constexpr float kShipScale = 1.0f;

// The battle camera's home pose and lens.
inline constexpr glm::vec3 kCameraPosition{0.0f, 2.5f, -4.25f};
inline constexpr glm::vec3 kCameraEuler{-8.0f, 0.0f, 0.0f};
inline constexpr float kCameraFieldOfView = 65.0f;

// The weapon slots' launch points and the standard lasers, in the ship's own space: on its flanks, level
// with the board.
inline constexpr glm::vec3 kSlot1Launch{1.55f, 0.9f, 1.6f};
inline constexpr glm::vec3 kSlot2Launch{-1.55f, 0.9f, 1.6f};
inline constexpr glm::vec3 kLaserA{1.3f, 0.9f, 3.3f};
inline constexpr glm::vec3 kLaserB{-1.3f, 0.9f, 3.3f};

// A point of the ship's own space in world space.
inline glm::vec3 ShipPoint(const glm::vec3& local) {
    return kShipPosition + engine::EulerToQuat(kShipEuler) * (local * kShipScale);
}

// The scenery far behind the fight (the worlds' decorations), drawn by the sky camera under everything.
inline constexpr int kSkyLayer = 11;

}  // namespace content::stage
