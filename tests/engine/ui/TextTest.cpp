#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDraw.hpp"

#include "tests/engine/ui/UiFixture.hpp"

using engine::Text;
using engine::TextAnchor;

namespace {

const std::string kSentence = "Destroy the enemy fleet before it reaches the station and earn credits";

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

class TextTest : public ui_test::UiTest {
protected:
    Text* MakeText(const std::string& s, glm::vec2 size, int fontSize = 40) {
        if (!canvas) canvas = MakeCanvas();
        auto* go = MakeRect("Label", canvas->transform(), {0.5f, 0.5f}, {0, 0}, size);
        auto* t = go->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    engine::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(TextTest, DefaultFontsAreThere) {
    std::string problem;
    EXPECT_TRUE(Text::FontsAvailable(&problem)) << problem;
}

// A missing font is told with what the player can do about it: a browser player has no package to
// install, only the page's own files to fetch again.
TEST_F(TextTest, AMissingFontSaysHowToGetItBackWhereTheFontsComeFrom) {
    struct Case {
        Text::FontOrigin origin;
        std::string_view advice;
    };
    const Case cases[] = {
        {Text::FontOrigin::DebianPackage, "(the fonts-dejavu-core package provides it)"},
        {Text::FontOrigin::GameFiles, "(the game's files are damaged or incomplete; reload the page)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advice);
        EXPECT_EQ(Text::MissingFontAdvice(c.origin), c.advice);
    }
}

TEST_F(TextTest, WrapsAtWordsWithinItsWidthAndTakesMoreLinesWhenNarrower) {
    int previousLines = 0;
    for (float width : {2000.0f, 800.0f, 400.0f, 200.0f}) {
        SCOPED_TRACE(width);
        Text* t = MakeText(kSentence, {width, 100});
        auto lines = t->lines();
        EXPECT_GT(int(lines.size()), previousLines);
        previousLines = int(lines.size());
        // Nothing is lost or split inside a word, and no line is wider than the rectangle.
        std::string joined;
        for (const auto& l : lines) joined += l + " ";
        EXPECT_EQ(Words(joined), Words(kSentence));
        for (const auto& l : lines) EXPECT_FALSE(l.empty() || l.front() == ' ' || l.back() == ' ') << l;
        EXPECT_LE(t->preferredSize().x, width);
    }
    EXPECT_EQ(MakeText(kSentence, {2000, 100})->lineCount(), 1);
}

TEST_F(TextTest, MeasuresLinesAndHonoursBreaksSpacingAndWrapping) {
    Text* one = MakeText("Score", {600, 100});
    Text* three = MakeText("Score\n\nLevel 3", {600, 100});
    glm::vec2 a = one->preferredSize(), b = three->preferredSize();
    EXPECT_GT(a.x, 0);
    EXPECT_EQ(three->lineCount(), 3);  // the empty line counts
    EXPECT_GT(b.y, 2.5f * a.y);
    EXPECT_LT(b.y, 3.5f * a.y);

    three->lineSpacing = 2.0f;
    EXPECT_GT(three->preferredSize().y, 1.5f * b.y);  // the gaps double, the last line keeps its height

    Text* unwrapped = MakeText(kSentence, {200, 100});
    unwrapped->wrap = false;
    EXPECT_EQ(unwrapped->lineCount(), 1);
    EXPECT_GT(unwrapped->preferredSize().x, 200);

    Text* bold = MakeText("Score", {600, 100});
    bold->bold = true;
    EXPECT_GT(bold->preferredSize().x, a.x);
}

TEST_F(TextTest, AWordWiderThanTheLineBreaksBetweenCharactersNotInsideThem) {
    const std::string word = "ÜBERSCHALLGESCHWINDIGKEIT✓";
    Text* t = MakeText(word, {120, 100});
    ASSERT_GT(t->lineCount(), 2);
    std::string joined;
    for (const auto& l : t->lines()) {
        joined += l;
        // Every line is whole UTF-8: it does not start on a continuation byte.
        ASSERT_FALSE(l.empty());
        EXPECT_NE(static_cast<unsigned char>(l[0]) & 0xC0, 0x80) << l;
    }
    EXPECT_EQ(joined, word);
}

TEST_F(TextTest, RasterisesAtItsOnScreenSizeAndDrawsOneTexelPerPixel) {
    // 40 canvas pixels at the reference resolution and 80 at half of it are the same on screen.
    engine.SetScreenSize(1080, 1920);
    auto full = MakeText("Wave 12", {600, 200}, 40)->texture();
    canvas = nullptr;
    engine.SetScreenSize(540, 960);
    Text* half = MakeText("Wave 12", {1200, 400}, 80);
    auto tex = half->texture();
    ASSERT_TRUE(full && tex);
    EXPECT_EQ(tex->width(), full->width());
    EXPECT_EQ(tex->height(), full->height());
    EXPECT_NEAR(half->preferredSize().x, 2.0f * float(tex->width()), 1e-3f);

    auto quads = engine::CollectUi(engine).back().quads;
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, tex);
    EXPECT_EQ(quads[0].max - quads[0].min, glm::vec2(tex->width(), tex->height()));
    EXPECT_EQ(quads[0].min, glm::round(quads[0].min));
}

TEST_F(TextTest, TextureIsWhiteGlyphsInAlphaWithTheTopRowFirst) {
    Text* t = MakeText("T", {200, 200}, 80);
    t->color = {1, 0, 0, 0.5f};  // the colour goes on the quad, not into the pixels
    auto tex = t->texture();
    ASSERT_TRUE(tex);
    long top = 0, bottom = 0;
    int w = tex->width(), h = tex->height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &tex->pixels[size_t(y * w + x) * 4];
            EXPECT_EQ(p[0] & p[1] & p[2], 255);
            (y < h / 2 ? top : bottom) += p[3];
        }
    }
    // A "T" has its bar at the top.
    EXPECT_GT(top, bottom);
    EXPECT_GT(bottom, 0);
}

TEST_F(TextTest, RendersAgainOnlyWhenWhatItShowsChanges) {
    Text* t = MakeText("Credits 100", {600, 100});
    auto first = t->texture();
    uint64_t version = first->version();
    t->color = {0, 1, 0, 1};
    engine::CollectUi(engine);
    EXPECT_EQ(t->texture(), first);
    EXPECT_EQ(first->version(), version);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"string", [&] { t->text = "Credits 250"; }},
        {"font size", [&] { t->fontSize = 44; }},
        {"bold", [&] { t->bold = true; }},
        {"rectangle width", [&] { t->GetComponent<engine::RectTransform>()->sizeDelta.x = 300; }},
        {"window size", [&] { engine.SetScreenSize(1080, 1920); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        auto before = t->texture();
        uint64_t v = before->version();
        c.apply();
        auto after = t->texture();
        EXPECT_TRUE(after != before || after->version() != v);
    }
}

TEST_F(TextTest, AlignsTheBlockInsideItsRectangle) {
    // A 600 x 300 rectangle in the middle: window pixels 120..420 x 405..555.
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre/middle, 2 right/bottom
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    Text* t = MakeText("Game Over", {600, 300});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        t->alignment = c.anchor;
        auto quads = engine::CollectUi(engine).at(0).quads;
        ASSERT_EQ(quads.size(), 1u);
        glm::vec2 mid = (quads[0].min + quads[0].max) * 0.5f;
        float x = c.column == 0 ? quads[0].min.x : c.column == 1 ? mid.x : quads[0].max.x;
        float y = c.row == 0 ? quads[0].max.y : c.row == 1 ? mid.y : quads[0].min.y;
        EXPECT_NEAR(x, 120.0f + 150.0f * float(c.column), 1.0f);
        EXPECT_NEAR(y, 555.0f - 75.0f * float(c.row), 1.0f);
    }
}

TEST_F(TextTest, MissingFontIsLoggedWithItsPathAndNothingIsDrawn) {
    engine::LogCapture log;
    // The cache reports a file once per run of the program, so each run of the test uses its own name.
    static int run = 0;
    const std::string path = "/nonexistent/fonts/TextTestMissing" + std::to_string(run++) + ".ttf";
    Text* t = MakeText("Hello", {400, 100});
    t->font = path;
    EXPECT_EQ(t->preferredSize(), glm::vec2(0.0f));
    EXPECT_EQ(t->texture(), nullptr);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine::CollectUi(engine).at(0).quads.empty());
    EXPECT_EQ(log.count(path), 1);

    // Other labels still draw.
    MakeText("World", {400, 100});
    EXPECT_EQ(engine::CollectUi(engine).at(0).quads.size(), 1u);
}

TEST_F(TextTest, ALandscapeWindowSizesTypeByTheHeightOfItsGameArea) {
    // Each label's texture against one rasterised at the pixel size it should take on screen: 540 x 960
    // draws at half the canvas size, so twice that size there is the reference. A window with sides
    // scales the canvas by its height alone, as a phone of the game area's shape would.
    struct Case {
        const char* name;
        int windowWidth, windowHeight, fontSize, pixels;
    };
    const Case cases[] = {
        {"full HD", 1920, 1080, 48, 27},        // 1080 / 1920 of the canvas size
        {"a short window", 1280, 720, 64, 24},  // 720 / 1920
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.SetWindowSize(c.windowWidth, c.windowHeight);
        canvas = nullptr;
        auto shown = MakeText("Level 3", {1000, 300}, c.fontSize)->texture();
        engine.SetScreenSize(540, 960);
        canvas = nullptr;
        auto reference = MakeText("Level 3", {1000, 300}, 2 * c.pixels)->texture();
        ASSERT_TRUE(shown && reference);
        EXPECT_EQ(shown->height(), reference->height());
        EXPECT_EQ(shown->width(), reference->width());
    }
}
