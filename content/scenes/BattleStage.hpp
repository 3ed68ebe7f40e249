#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.hpp"

namespace content::stage {

// Where the battle happens, in world space. The fleet's formation is far and high (y 35 to 66, z 80 to
// 140) and each ship sways up to 5 across, 5 up and 50 along z about its point; the boss flies in from
// (0, 220, 600) to (0, 50, 100) and sways the same way.
//
// The player's ship and the battle camera form one rig: the ship sits in front of and below the camera
// with its nose raised towards the fleet, so the board on its deck faces the camera and reads as a flat
// square in the lower half of a portrait screen. Moving or turning the rig leaves the board where it is
// on screen; it only changes how the fleet is seen. The rig sits far back and low, turned nose down, so
// that the fleet's whole reach (every ship at every point of its sway, and its health bar) lies between
// the bars across the middle of the screen and the HUD row at the top.
inline constexpr glm::vec3 kRigPosition{0.0f, 24.0f, -125.0f};
inline constexpr float kRigPitch = 14.0f;

// A point of the rig's own space in world space.
inline glm::vec3 RigPoint(const glm::vec3& local) {
    return kRigPosition + engine::EulerToQuat({kRigPitch, 0.0f, 0.0f}) * local;
}

inline const glm::vec3 kShipPosition = RigPoint({0.0f, 0.0f, 0.0f});
inline constexpr glm::vec3 kShipEuler{-55.0f + kRigPitch, 0.0f, 0.0f};
inline constexpr float kShipScale = 1.0f;

// The battle camera's home pose and lens. The field of view is the vertical one on the 9:16 screen; a
// narrower screen (a taller phone) widens it so the view keeps its width and the board its six columns.
inline const glm::vec3 kCameraPosition = RigPoint({0.0f, 2.5f, -4.25f});
inline constexpr glm::vec3 kCameraEuler{-8.0f + kRigPitch, 0.0f, 0.0f};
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
