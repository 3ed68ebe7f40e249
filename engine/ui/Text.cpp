/*
 * Lays out a label with SDL_ttf, draws it into one texture and hands that to the canvas as a
 * single quad. Work passes through a cache in two stages: Layout splits and measures the lines
 * when the key from CurrentKey has changed, and Rasterise fills the texture once per layout.
 * Layout therefore has to run before Rasterise, as the public methods here do. Measuring happens
 * in raster pixels, that is canvas pixels times rasterScale, and results are divided by that scale
 * on the way out.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <SDL.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FontCache.hpp"

namespace engine {

namespace {

// Both rely on TextAnchor counting row by row with three columns in each: value 5 gives column 2
// and row 1, right and middle.
int Column(TextAnchor a) { return int(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return int(a) / 3; }     // 0 top, 1 middle, 2 bottom

// A failed measurement yields 0, which the wrapping code treats as a width that fits.
int WidthOf(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
}

// Length in bytes of the UTF-8 character starting at s[i].
size_t CharLength(std::string_view s, size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    // A stray continuation byte counts as one character and a cut-off sequence is clipped to the
    // end of the string. The result is at least 1 for a valid index, so the loop in breakWord
    // moves forward.
    return std::min(n, s.size() - i);
}

// Breaks one paragraph into lines no wider than `width` pixels: at spaces where it can, inside a word only
// when the word alone is wider than the line.
void WrapParagraph(TTF_Font* font, std::string_view paragraph, int width, std::vector<std::string>& lines) {
    std::string line;
    bool open = false;  // `line` has started, even if only with an empty word
    auto breakWord = [&](std::string_view word) {
        for (size_t i = 0; i < word.size();) {
            size_t n = CharLength(word, i);
            std::string longer = line + std::string(word.substr(i, n));
            // The test for an empty line puts at least one character on each line, even when that
            // character alone is wider than the limit.
            if (!line.empty() && WidthOf(font, longer) > width) {
                lines.push_back(std::move(line));
                line = std::string(word.substr(i, n));
            } else {
                line = std::move(longer);
            }
            i += n;
        }
        // The last piece of a broken word stays open, so the next word can still join it on the
        // same line.
        open = true;
    };
    size_t start = 0;
    // Using <= lets an empty paragraph run once with an empty word, so a blank line in the text
    // survives as an empty line. With room for five equal characters, \"aa bb cc\" becomes \"aa
    // bb\" and \"cc\".
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(start, end - start);
        std::string candidate = open ? line + " " + std::string(word) : std::string(word);
        if (WidthOf(font, candidate) <= width) {
            line = std::move(candidate);
            open = true;
        } else if (!open) {
            breakWord(word);
        } else {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is emptied explicitly before
            // reuse.
            line.clear();
            open = false;
            if (word.empty()) {
                // more spaces at the break: the next line starts with the next word
            } else if (WidthOf(font, std::string(word)) <= width) {
                line = std::string(word);
                open = true;
            } else {
                breakWord(word);
            }
        }
        start = end + 1;
    }
    lines.push_back(std::move(line));
}

}  // namespace

// Overrides the default of Graphic, so a label on top of a button does not catch the pointer
// itself.
Text::Text() { raycastTarget = false; }

bool Text::FontsAvailable(std::string* problem) {
    for (const char* path : {kDefaultFont, kDefaultBoldFont}) {
        if (!FontCache::CanOpen(path, problem)) {
            if (problem) *problem += " " + std::string(MissingFontAdvice(kFontOrigin));
            return false;
        }
    }
    return true;
}

std::string_view Text::MissingFontAdvice(FontOrigin origin) {
    // A browser player has no package to install: the fonts came packed with the page's own files.
    if (origin == FontOrigin::GameFiles)
        return "(the game's files are damaged or incomplete; reload the page)";
    return "(the fonts-dejavu-core package provides it)";
}

float Text::rasterScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Text::Key Text::CurrentKey(float layoutWidth) const {
    float scale = rasterScale();
    Key key;
    key.text = text;
    key.font = !font.empty() ? font : bold ? kDefaultBoldFont : kDefaultFont;
    // Only a custom font is thickened by style; the default family has a bold file of its own.
    key.embolden = bold && !font.empty();
    key.pixelSize = std::max(1, int(std::lround(float(fontSize) * scale)));
    // A hair of slack so a width that is a whole number of pixels is not lost to rounding.
    key.wrapWidth = wrap ? std::max(1, int(std::floor(layoutWidth * scale + 1e-3f))) : 0;
    key.lineSpacing = lineSpacing;
    return key;
}

void Text::Layout(float layoutWidth) {
    Key key = CurrentKey(layoutWidth);
    if (cache_.valid && cache_.key == key) return;
    cache_.valid = true;
    cache_.key = std::move(key);
    cache_.lines.clear();
    cache_.lineWidths.clear();
    cache_.width = cache_.height = cache_.lineStep = 0;
    // The old texture is left in place on purpose, so that Rasterise can refill it if the size
    // still matches.
    cache_.rasterised = false;

    TTF_Font* f = FontCache::Get(cache_.key.font, cache_.key.pixelSize);
    cache_.fontMissing = f == nullptr;
    // The key is already stored, so a missing font is not looked up again until the key changes.
    // Empty lines and zero sizes tell the callers there is nothing to show.
    if (!f || text.empty()) return;
    // Fonts are shared between labels, so the style is set before every use.
    TTF_SetFontStyle(f, cache_.key.embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);

    // The paragraphs are views into the cached key's text, which must not change during this loop.
    std::string_view all = cache_.key.text;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view paragraph = all.substr(start, end - start);
        if (cache_.key.wrapWidth > 0) {
            WrapParagraph(f, paragraph, cache_.key.wrapWidth, cache_.lines);
        } else {
            cache_.lines.emplace_back(paragraph);
        }
        start = end + 1;
    }
    for (const auto& line : cache_.lines) {
        cache_.lineWidths.push_back(WidthOf(f, line));
        cache_.width = std::max(cache_.width, cache_.lineWidths.back());
    }
    cache_.lineStep = std::max(0, int(std::lround(float(TTF_FontLineSkip(f)) * cache_.key.lineSpacing)));
    // The last line takes the full font height, not a step: three lines with step 50 and height 47
    // make 147.
    cache_.height = cache_.lineStep * (int(cache_.lines.size()) - 1) + TTF_FontHeight(f);
}

void Text::Rasterise() {
    if (cache_.rasterised) return;
    // Set before the work starts, so a failure is not retried on each draw but only after the next
    // new layout.
    cache_.rasterised = true;
    TTF_Font* f = cache_.fontMissing ? nullptr : FontCache::Get(cache_.key.font, cache_.key.pixelSize);
    if (!f || cache_.width <= 0 || cache_.height <= 0) {
        cache_.texture.reset();
        return;
    }
    TTF_SetFontStyle(f, cache_.key.embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);

    // A texture already on the GPU at this size is refilled rather than replaced.
    auto& tex = cache_.texture;
    if (tex && tex->width() == cache_.width && tex->height() == cache_.height) {
        tex->MarkChanged();
    } else {
        tex = std::make_shared<Texture2D>(cache_.width, cache_.height);
    }
    // White everywhere, so filtering at glyph edges never pulls in a dark fringe; coverage is the alpha.
    for (size_t i = 0; i < tex->pixels.size(); i += 4) {
        tex->pixels[i] = tex->pixels[i + 1] = tex->pixels[i + 2] = 255;
        tex->pixels[i + 3] = 0;
    }
    const SDL_Color white{255, 255, 255, 255};
    int column = Column(alignment);
    for (size_t n = 0; n < cache_.lines.size(); ++n) {
        if (cache_.lines[n].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, cache_.lines[n].c_str(), white);
        if (!rendered) continue;
        // Fixes the pixel format so that the top eight bits of each 32-bit value are the alpha
        // read below.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) continue;
        SDL_LockSurface(surface);
        int x0 = column == 0 ? 0 : column == 1 ? (cache_.width - surface->w) / 2 : cache_.width - surface->w;
        int y0 = int(n) * cache_.lineStep;
        for (int y = 0; y < surface->h; ++y) {
            int ty = y0 + y;
            // A rendered surface can be larger than the measured block, and x0 can then be
            // negative, so both coordinates are checked before writing.
            if (ty < 0 || ty >= cache_.height) continue;
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                size_t(y) * size_t(surface->pitch));
            for (int x = 0; x < surface->w; ++x) {
                int tx = x0 + x;
                if (tx < 0 || tx >= cache_.width) continue;
                auto alpha = uint8_t(row[x] >> 24);
                uint8_t& out = tex->pixels[(size_t(ty) * size_t(cache_.width) + size_t(tx)) * 4 + 3];
                out = std::max(out, alpha);  // lines closer than their height overlap
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
}

namespace {
float LayoutWidthOf(const Text& t) {
    if (auto* rt = t.rectTransform()) return rt->size().x;
    return RectTransform::PlacementOf(t.gameObject()).layout.width();
}
}  // namespace

glm::vec2 Text::preferredSize() {
    Layout(LayoutWidthOf(*this));
    if (cache_.lines.empty()) return glm::vec2(0.0f);
    // Back to canvas pixels: a block of 300 by 147 at scale 1.5 is 200 by 98. With wrap on, the
    // height depends on the rectangle's present width.
    return glm::vec2(cache_.width, cache_.height) / rasterScale();
}

const std::vector<std::string>& Text::lines() {
    // The reference returned points into the cache, so its contents change with the next new
    // layout.
    Layout(LayoutWidthOf(*this));
    return cache_.lines;
}

std::shared_ptr<Texture2D> Text::texture() {
    Layout(LayoutWidthOf(*this));
    Rasterise();
    return cache_.texture;
}

void Text::AppendQuads(const RectTransform::Placement& placement, float pixelScale, const glm::vec4& tint,
                       std::vector<UiQuad>& out) {
    glm::vec4 c = color * tint;
    if (c.a <= 0.0f || text.empty()) return;
    const RectTransform::Rect& area = placement.layout;
    // Uses the width before scaling, so a pulse or press animation neither wraps the text anew nor
    // redraws the texture.
    Layout(area.width());
    Rasterise();
    if (!cache_.texture) return;

    glm::vec2 pixels(cache_.width, cache_.height);
    glm::vec2 block = pixels / rasterScale();
    int column = Column(alignment), row = Row(alignment);
    glm::vec2 at;
    at.x = column == 0 ? area.min.x : column == 1 ? area.center().x - block.x * 0.5f : area.max.x - block.x;
    // With y up, the top row hangs from max.y. A block larger than its area is not clipped: it
    // spills past the side opposite the alignment, or past both when centred.
    at.y = row == 0 ? area.max.y - block.y : row == 1 ? area.center().y - block.y * 0.5f : area.min.y;

    UiQuad q;
    q.color = c;
    q.texture = cache_.texture;
    bool unscaled = glm::all(glm::lessThan(glm::abs(placement.scale - glm::vec2(1.0f)), glm::vec2(1e-4f)));
    if (unscaled) {
        // Whole pixels, one texel to one pixel: the texture was made at exactly this size.
        q.min = glm::round(placement.Map(at) * pixelScale);
        q.max = q.min + pixels * (pixelScale / rasterScale());
    } else {
        glm::vec2 a = placement.Map(at) * pixelScale, b = placement.Map(at + block) * pixelScale;
        // A negative scale swaps the mapped corners, so they are put back in order.
        q.min = glm::min(a, b);
        q.max = glm::max(a, b);
    }
    out.push_back(std::move(q));
}

}  // namespace engine
