#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.hpp"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace content::ui {

// The menus' palette: deep space blues, a cyan accent for what can be pressed, amber for what matters.
namespace palette {
inline constexpr glm::vec4 kAccent{0.25f, 0.82f, 1.0f, 1.0f};
inline constexpr glm::vec4 kAccentDark{0.05f, 0.16f, 0.24f, 1.0f};
inline constexpr glm::vec4 kAmber{1.0f, 0.74f, 0.28f, 1.0f};
inline constexpr glm::vec4 kPanel{0.04f, 0.07f, 0.13f, 0.88f};
inline constexpr glm::vec4 kPanelEdge{0.25f, 0.82f, 1.0f, 0.35f};
inline constexpr glm::vec4 kSecondary{0.10f, 0.17f, 0.28f, 0.95f};
inline constexpr glm::vec4 kText{0.92f, 0.96f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDim{0.62f, 0.72f, 0.84f, 1.0f};
inline constexpr glm::vec4 kLocked{0.22f, 0.24f, 0.30f, 0.95f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace palette

// Where an element hangs in its parent: the anchor point (fractions of the parent), the offset of its
// centre from there, and its size, all in canvas pixels.
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

enum class ButtonStyle { Primary, Secondary, Locked, Arrow };

// How far what a screen shows keeps from the canvas's sides. A phone's canvas is only 943 to 980 canvas
// pixels wide (1080 at 9:16), so rows of buttons span the width they find rather than a fixed one; this
// keeps them 13 px or more from the edge of a 360 px wide screen.
inline constexpr float kSideInset = 36.0f;
// The smallest type a screen shows: 12 px on the narrowest phone (360 x 800, 0.37 px per canvas pixel).
inline constexpr int kSmallestFontSize = 32;

// A screen-space canvas at the game's reference resolution.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// An empty laid-out element (a group to show and hide together).
engine::GameObject* MakeGroup(engine::GameObject* parent, const std::string& name, const Place& place);
// A group filling its parent.
engine::GameObject* MakeFullGroup(engine::GameObject* parent, const std::string& name);
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, const Place& place,
                         const glm::vec4& color, float cornerRadius = 0.0f);
// A rounded panel with a faint accent rim.
engine::Image* MakePanel(engine::GameObject* parent, const std::string& name, const Place& place);
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const Place& place,
                       const std::string& text, int fontSize, const glm::vec4& color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const Place& place,
                           const std::string& label, ButtonStyle style, std::function<void()> onClick);

// Makes an element span its parent's width less `inset` at each side, keeping its height and where it
// hangs vertically.
void SpanWidth(engine::GameObject* element, float inset = kSideInset);
// Makes an element column `index` of `count` equal columns across its parent's width less `inset` at each
// side, `gap` apart, keeping its height and where it hangs vertically.
void PlaceInColumn(engine::GameObject* element, int index, int count, float gap, float inset = 0.0f);

}  // namespace content::ui
