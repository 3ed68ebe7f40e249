#pragma once

#include <array>
#include <string_view>

namespace engine {

// The parts of a frame the frame report counts apart, so a slow frame shows which part it went to.
enum class DrawGroup {
    Sky,      // the starfield's backdrop, and what a camera with stars draws under the cameras over it
    Stars,    // the starfield's nearer stars alone, over a backdrop copied in
    Tiles,    // the board's pieces (objects on kTileLayer and their children)
    Plate,    // the board's backing plate (named so by its material)
    Ships,    // every other surface
    Effects,  // glows, beams and sparks: additive surfaces, lines and particles
    Ui,       // canvases, on the screen or in the world
};
inline constexpr int kDrawGroupCount = 7;

// The layer the battle's board keeps its tiles on (the one its ray casts hit).
inline constexpr int kTileLayer = 8;

inline constexpr std::array<std::string_view, kDrawGroupCount> kDrawGroupNames{
    "sky", "stars", "tiles", "plate", "ships", "effects", "UI"};

inline std::string_view DrawGroupName(DrawGroup group) { return kDrawGroupNames[size_t(group)]; }

}  // namespace engine
