/*
 * Builds the interface elements that scenes are assembled from, turning a Place into a laid-out
 * object. Images, texts and groups all start in MakeElement, which pins them to one anchor point;
 * panels and buttons are composed from images and texts. SpanWidth and PlaceInColumn then
 * re-anchor a finished element horizontally, so they come after the Make call whose Place they
 * partly override.
 */
#include "content/scenes/UiKit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/Names.hpp"

namespace content::ui {

namespace {

// A null parent makes the element a root object.
engine::GameObject* MakeElement(engine::GameObject* parent, const std::string& name, const Place& place) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    engine::RectTransform* rect = engine::RectTransform::Of(go);
    // With both anchors on one point the parent adds nothing to the size, so sizeDelta is the size
    // itself; the centred pivot makes the offset locate the element's centre.
    rect->anchorMin = rect->anchorMax = place.anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = place.offset;
    rect->sizeDelta = place.size;
    return go;
}

}  // namespace

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return go;
}

engine::GameObject* MakeGroup(engine::GameObject* parent, const std::string& name, const Place& place) {
    return MakeElement(parent, name, place);
}

engine::GameObject* MakeFullGroup(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = MakeElement(parent, name, {});
    // Replaces the default 100 by 100 placement given just above.
    engine::RectTransform::Of(go)->Stretch();
    return go;
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, const Place& place,
                         const glm::vec4& color, float cornerRadius) {
    engine::GameObject* go = MakeElement(parent, name, place);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

engine::Image* MakePanel(engine::GameObject* parent, const std::string& name, const Place& place) {
    // The rim is the panel itself, a little larger and faint; the body sits inside it.
    engine::Image* rim = MakeImage(parent, name, place, palette::kPanelEdge, 36.0f);
    // The radius is the rim's 36 less the 3 pixel border, which keeps the two corner curves
    // parallel. Being stretched, the body follows when a caller resizes the returned rim.
    engine::Image* body = MakeImage(rim->gameObject(), "Body", {}, palette::kPanel, 33.0f);
    engine::RectTransform::Of(body->gameObject())->Stretch({3.0f, 3.0f}, {-3.0f, -3.0f});
    body->raycastTarget = false;
    return rim;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const Place& place,
                       const std::string& text, int fontSize, const glm::vec4& color,
                       engine::TextAnchor alignment, bool bold) {
    engine::GameObject* go = MakeElement(parent, name, place);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    return label;
}

// The handler may be null and set later through the returned button, as when it needs an object
// built afterwards.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const Place& place,
                           const std::string& label, ButtonStyle style, std::function<void()> onClick) {
    // These defaults are the Primary look; Locked keeps the font size of 56 too.
    glm::vec4 fill = palette::kAccent, ink = palette::kAccentDark;
    int fontSize = 56;
    switch (style) {
        case ButtonStyle::Primary:
            break;
        case ButtonStyle::Secondary:
            fill = palette::kSecondary;
            ink = palette::kAccent;
            fontSize = 48;
            break;
        case ButtonStyle::Locked:
            fill = palette::kLocked;
            ink = palette::kTextDim;
            break;
        case ButtonStyle::Arrow:
            fill = palette::kSecondary;
            ink = palette::kAccent;
            fontSize = 72;
            break;
    }
    // Half the height rounds the ends fully: 96 high gives a radius of 48. It is fixed here, so a
    // later change of height needs a new radius.
    engine::Image* face = MakeImage(parent, name, place, fill, place.size.y * 0.5f);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->onClick = std::move(onClick);
    engine::Text* text = MakeText(face->gameObject(), game::names::kLabel, {}, label, fontSize, ink,
                                  engine::TextAnchor::MiddleCenter, true);
    engine::RectTransform::Of(text->gameObject())->Stretch();
    text->wrap = false;
    return button;
}

void SpanWidth(engine::GameObject* element, float inset) {
    engine::RectTransform* rect = engine::RectTransform::Of(element);
    rect->anchorMin.x = 0.0f;
    rect->anchorMax.x = 1.0f;
    rect->anchoredPosition.x = 0.0f;
    // Relative to the anchors' span: an inset of 36 in a 1080 wide parent gives -72, so a width of
    // 1008.
    rect->sizeDelta.x = -2.0f * inset;
}

// Expects count above zero and index from 0 to count - 1.
void PlaceInColumn(engine::GameObject* element, int index, int count, float gap, float inset) {
    engine::RectTransform* rect = engine::RectTransform::Of(element);
    const float from = float(index) / float(count), to = float(index + 1) / float(count);
    rect->anchorMin.x = from;
    rect->anchorMax.x = to;
    // The anchors split the whole width; the offsets move each column's edges onto the inset width's split.
    rect->SetOffsetMin({inset * (1.0f - 2.0f * from) + gap * 0.5f, rect->offsetMin().y});
    // For three columns, gap 8 and inset 16, the first runs from 16 + 4 = 20 past the left edge to
    // 5.33 - 4 = 1.33 past the first third; the last ends 20 short of the right edge. The outer
    // sides thus lose half a gap as well.
    rect->SetOffsetMax({inset * (1.0f - 2.0f * to) - gap * 0.5f, rect->offsetMax().y});
}

}  // namespace content::ui
