#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.hpp"

namespace engine {

class Texture2D;

// Where a text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label: UTF-8 text ('\n' breaks lines) wrapped at word boundaries within its rectangle, each line
// aligned within the block, the block aligned within the rectangle (it may overflow it; nothing is cut).
// Rasterised with SDL_ttf into a texture of white glyphs (straight alpha) that the colour multiplies, at
// the size it takes on screen (font size times the canvas's scale factor) so type stays crisp. It is laid
// out again only when the string, font, size, spacing or rectangle width change, and rasterised again
// only then. Labels do not catch the pointer unless raycastTarget is set.
class Text : public Graphic {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Where the default fonts come from: Debian's fonts-dejavu-core on a desktop, the game's own packed
    // files (starboard.data) in a browser.
    enum class FontOrigin { DebianPackage, GameFiles };
#if defined(__EMSCRIPTEN__)
    static constexpr FontOrigin kFontOrigin = FontOrigin::GameFiles;
#else
    static constexpr FontOrigin kFontOrigin = FontOrigin::DebianPackage;
#endif

    std::string text;
    // Canvas pixels.
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // Multiplies the font's line distance.
    float lineSpacing = 1.0f;
    // Breaks lines to fit the rectangle's width; off, only '\n' breaks them.
    bool wrap = true;
    // A font file; empty for DejaVu Sans (its bold face when bold is set; other files are emboldened).
    std::string font;

    Text();

    // Whether SDL_ttf starts and the default fonts open; otherwise `problem` says which file is missing,
    // followed by MissingFontAdvice(kFontOrigin).
    static bool FontsAvailable(std::string* problem = nullptr);
    // How a player gets a missing default font back, in parentheses: the package that provides it, or,
    // for the game's own files, that they are damaged and the page should be reloaded.
    static std::string_view MissingFontAdvice(FontOrigin origin);

    // Width and height of the laid-out block in canvas pixels (0 x 0 when nothing can be drawn).
    glm::vec2 preferredSize();
    // The lines as wrapped at the current rectangle.
    const std::vector<std::string>& lines();
    int lineCount() { return int(lines().size()); }
    // The rasterised block (made or refreshed now if needed); nullptr when there is nothing to draw or the
    // font is missing.
    std::shared_ptr<Texture2D> texture();

    void AppendQuads(const RectTransform::Placement& placement, float pixelScale, const glm::vec4& tint,
                     std::vector<UiQuad>& out) override;

private:
    // What the lines and pixels were made from.
    struct Key {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapWidth = 0;  // pixels; 0 when not wrapping
        float lineSpacing = 1.0f;
        bool embolden = false;
        bool operator==(const Key&) const = default;
    };
    // The laid-out block at raster size. Copies start empty, so a clone never shares pixels.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        bool valid = false;
        bool fontMissing = false;
        Key key;
        std::vector<std::string> lines;
        std::vector<int> lineWidths;
        int lineStep = 0;
        int width = 0;
        int height = 0;
        bool rasterised = false;
        std::shared_ptr<Texture2D> texture;
    };

    // Window (or world-canvas) pixels per canvas pixel for this label.
    float rasterScale() const;
    Key CurrentKey(float layoutWidth) const;
    // Lays the block out for the rectangle width (canvas pixels) if anything changed.
    void Layout(float layoutWidth);
    void Rasterise();

    Cache cache_;
};

}  // namespace engine
