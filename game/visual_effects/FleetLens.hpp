#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"

namespace engine {
class GameObject;
}

namespace game {

// Frames the fight far above the board for the screen it is on. It sets the battle camera's depth lens so
// that the fleet's whole reach (every ship at every point of its sway, its bar above it, and the lone
// ship's way in) fills the room the HUD leaves between its top row and the bars across the middle, as
// large as that room allows, while the board and the player's ship near the camera are drawn as before.
// Everything in between (bolts, beams, missiles) is drawn on the blend, so a shot meets a ship where the
// ship is drawn.
//
// The battle scene puts it beside the main camera (after PortraitLens) and hands it the HUD elements that
// bound the room and the hulls' sizes. It frames from the camera's pose when it first runs, so the camera's
// shake and its moves at the end of a battle carry the fleet with everything else; it frames again only
// when the screen's shape, the lens of the camera or the HUD's room changes.
class FleetLens : public engine::Component {
public:
    // The HUD's top row and the bars across the middle: the room lies between them.
    std::vector<engine::Ref<engine::GameObject>> RoomTop;
    std::vector<engine::Ref<engine::GameObject>> RoomBottom;
    // The reach of a fighter's hull and of the lone ship's (a boss's) about their centres, in world units.
    float fighterRadius = 15.0f;
    float loneRadius = 30.0f;
    // The health bar above a hull: how far above its centre, how far its ends lie to the sides and how far
    // they reach from there, in hull radii.
    float barHeight = 1.2f;
    float barHalfWidth = 0.6f;
    float barRadius = 0.25f;
    // Room kept free between the fleet and the room's sides and the screen's, in screen widths.
    float margin = 0.02f;
    // How the lens may shape the fleet.
    struct Shape {
        // Nearer than this the lens changes nothing (the board, the ship and its weapons).
        float nearDepth = 20.0f;
        // The most the fleet is enlarged on a screen with room to spare.
        float maxZoom = 1.35f;
        // How much of the perspective's growth towards the camera the lens takes back (0 none, 1 all):
        // a ship swaying near still grows, but less, so the fleet fills the room with larger ships.
        float flatten = 0.0f;
    };
    Shape shape;

    // A sphere of the reach: centre and radius.
    struct Sphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        // Where a ship sways (rather than passes on its way in): the depth the zoom is given for is these
        // spheres' middle.
        bool sways = true;
    };
    // The screen's room for the fleet, in pixels from the bottom left.
    struct Room {
        float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    };
    // The lens of that shape that puts every sphere, seen through `worldToClip` (view and projection, no
    // lens), inside `room` of a screen of that size, centred up and down, as large as the room allows;
    // its far depth is the nearest any sphere comes to the camera, and it flattens the depths from there
    // to the swaying spheres' middle. No lens when nothing fits.
    static engine::Camera::DepthLens Fit(const std::vector<Sphere>& reach, const glm::mat4& worldToClip,
                                         glm::vec2 screen, const Room& room, const Shape& shape);

    // The spheres of the fleet's reach with this component's sizes.
    std::vector<Sphere> FleetReach() const;

    void Start() override;
    // Follows the screen's shape and the HUD's layout, which may change at any frame (a phone turned
    // while the battle is paused too).
    void LateUpdate() override;
    bool RunsWhilePaused() const override { return true; }

private:
    void frame();
    // The room the HUD leaves, shown or hidden under a panel; false when an element of it is gone.
    bool room(Room& out) const;

    glm::vec3 homePosition_{0.0f};
    glm::quat homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Sphere> reach_;
    // What the last framing was made for.
    glm::vec4 framedFor_{-1.0f};
    glm::vec4 framedRoom_{-1.0f};
};

}  // namespace game
