// The battle in a real window on a virtual display: what it draws is where the layout puts it, and a
// mouse click of the window system selects the tile under it.

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Camera.hpp"

#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/TheGame.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "testkit/WindowEvents.hpp"
#include "tests/support/Battle.hpp"
#include "tests/support/GameRun.hpp"
#include "tests/support/OnDisplay.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

// Screen points of the battle's board, worked out headless at a window size.
struct BoardLayout {
    // The centres of the playable cells, [row - 1][column - 1].
    std::array<std::array<glm::vec2, 6>, 6> cells{};
    float top = 0.0f;  // the highest cell centre on screen
};

BoardLayout LayoutOfBoard(int width, int height) {
    BoardLayout layout;
    engine::Engine engine(BattleOptions(BattleLaunch(1)));
    engine.SetScreenSize(width, height);
    EXPECT_TRUE(OpenBattle(engine));
    EXPECT_TRUE(RunUntil(engine, BoardReady, 10.0));
    game::TheGame* game = Battle();
    if (!game || !game->gameGrid || !game->gameGrid->GridParent) return layout;
    auto* camera = game->GetComponent<engine::Camera>();
    const game::GameGrid& grid = *game->gameGrid;
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) {
            glm::vec3 world = grid.GridParent->transform()->TransformPoint(grid.tilePositions[r][c]);
            glm::vec2 at(camera->WorldToScreenPoint(world));
            layout.cells[r - 1][c - 1] = at;
            layout.top = std::max(layout.top, at.y);
        }
    }
    return layout;
}

float Median(std::vector<float> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

float Chroma(glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

}  // namespace

TEST(BattleWindow, TheBoardIsDrawnWhereTheLayoutPutsIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Picture picture;
    ASSERT_TRUE(TakeScreenshot("--scene gamescene --level 1 --frames 240 --seed 1", "battle.png", picture));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    EXPECT_GT(DistinctPixels(picture), 1000) << "not one flat colour";

    // The tiles light the board's cells in their colours; the sky just above the board is a dark blue
    // night with a star or the world's planet here and there, so medians compare the two.
    BoardLayout board = LayoutOfBoard(picture.width, picture.height);
    std::vector<float> cells;
    int colourful = 0;
    for (const auto& row : board.cells) {
        for (glm::vec2 at : row) {
            glm::vec3 colour = picture.At(at);
            cells.push_back(Luminance(colour));
            colourful += Chroma(colour) > 80.0f;
        }
    }
    std::vector<float> sky;
    const float h = float(picture.height), w = float(picture.width);
    for (float y = board.top + 0.12f * h; y < board.top + 0.25f * h; y += 6.0f) {
        for (float x = 0.02f * w; x < 0.98f * w; x += 6.0f) sky.push_back(Luminance(picture.At({x, y})));
    }
    ASSERT_FALSE(sky.empty());
    EXPECT_LT(Median(sky), 50.0f);
    EXPECT_GT(Median(cells), Median(sky) + 40.0f);
    EXPECT_GE(colourful, 18) << "of the 36 cell centres show a tile's colour";
}

namespace {

// A hand at the window system: once the board is ready it pushes a press and, a few frames later, a
// release of the left mouse button at a tile's window point into SDL's event queue, then closes the
// window. The window reads them as it reads any mouse.
class Hand : public engine::FrameService {
public:
    static constexpr int kHoldFrames = 3;
    engine::GameWindow* window = nullptr;
    engine::Ref<GameObject> tile;
    int pressedAt = -1;

    void EndFrame(engine::Engine& engine) override {
        const int frame = int(engine.frameCount());
        if (!tile) {
            if (!BoardReady()) return;
            tile = Battle()->gameGrid->ItemsMatrix[3][4]->gameObject();
            Push(SDL_MOUSEBUTTONDOWN);
            pressedAt = frame;
        } else if (frame == pressedAt + kHoldFrames) {
            Push(SDL_MOUSEBUTTONUP);
        } else if (frame == pressedAt + 2 * kHoldFrames) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    void Push(Uint32 type) {
        // Drawable pixels from the bottom left, where the camera puts the tile.
        testkit::PushMouseButton(*window, type,
                                 glm::vec2(Battle()->GetComponent<engine::Camera>()->WorldToScreenPoint(
                                     tile->transform()->position())));
    }
};

}  // namespace

TEST(BattleWindow, AMouseClickOfTheWindowSystemSelectsTheTileUnderIt) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    // On the display: the battle in a window, as the game opens it.
    engine::EngineOptions options = BattleOptions(BattleLaunch(1));
    options.realTime = true;
    engine::Engine engine(options);
    engine.SetAds(engine::MakeAds("local"));
    content::RegisterAll(engine);
    engine::WindowOptions windowOptions;
    windowOptions.fps = 0;
    windowOptions.frames = 3000;  // a bound, should the board never settle
    std::string error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(engine, windowOptions, &error);
    ASSERT_NE(window, nullptr) << error;
    auto hand = std::make_shared<Hand>();
    hand->window = window.get();
    engine.AddFrameService(hand);
    ASSERT_TRUE(content::OpenFirstScene(engine, "gamescene"));

    EXPECT_EQ(window->Run(), 0);
    ASSERT_TRUE(hand->tile) << "the board never settled";
    EXPECT_LT(engine.frameCount(), 3000) << "the window closed by the frame bound, not by the hand";
    auto* item = hand->tile->GetComponent<game::GridItemScript>();
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(Battle()->selectedGridItems[0].get(), hand->tile.get());
    EXPECT_FALSE(Battle()->selectedGridItems[1]);
    window.reset();
}
