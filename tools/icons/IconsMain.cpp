// Starboard's icons, drawn by the game itself: the player's ship on the nebula sky ("appicon"), rendered
// once in a portrait window, its centre square cut out and scaled down to every size a desktop or a
// browser asks for, and once more with the ship inside the launcher's safe zone ("appiconmaskable").
//
//     starboard_icons --out assets/icons [--size 1024]
//
// Needs a display (scripts/make-icons runs it under Xvfb). Writes starboard-N.png for N in 16, 32, 48, 64,
// 128, 192, 256 and 512, and starboard-maskable-512.png.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/platform/Screenshot.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/ui/Text.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

namespace {

// Frames run before the picture is taken: the sky's picture and the meshes are uploaded by then.
constexpr int kSettleFrames = 5;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<float> linear;  // RGB in linear light, top row first
};

float ToLinear(uint8_t value) { return std::pow(float(value) / 255.0f, 2.2f); }
uint8_t ToByte(float value) {
    return uint8_t(
        std::lround(std::clamp(std::pow(std::max(value, 0.0f), 1.0f / 2.2f), 0.0f, 1.0f) * 255.0f));
}

// The centre square of an RGBA screen, in linear light.
Picture CentreSquare(const std::vector<uint8_t>& rgba, int width, int height) {
    const int side = std::min(width, height);
    const int left = (width - side) / 2;
    const int top = (height - side) / 2;
    Picture out{side, side, std::vector<float>(size_t(side) * size_t(side) * 3)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const size_t from = (size_t(top + y) * size_t(width) + size_t(left + x)) * 4;
            const size_t to = (size_t(y) * size_t(side) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) out.linear[to + size_t(c)] = ToLinear(rgba[from + size_t(c)]);
        }
    }
    return out;
}

// Each output pixel the mean of the source area it covers (partly covered source pixels weighted by the
// part), so a small icon keeps the picture's light rather than a sample of it.
std::vector<uint8_t> Scaled(const Picture& source, int side) {
    const double step = double(source.width) / side;
    // Weights of the source columns (and rows, the picture being square) under each output pixel.
    std::vector<std::vector<std::pair<int, double>>> spans{size_t(side)};
    for (int i = 0; i < side; ++i) {
        const double from = i * step;
        const double to = from + step;
        for (int s = int(std::floor(from)); s < int(std::ceil(to)) && s < source.width; ++s) {
            const double overlap = std::min(to, s + 1.0) - std::max(from, double(s));
            if (overlap > 0.0) spans[size_t(i)].emplace_back(s, overlap / step);
        }
    }
    std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double sum[3] = {0.0, 0.0, 0.0};
            for (const auto& [sy, wy] : spans[size_t(y)]) {
                for (const auto& [sx, wx] : spans[size_t(x)]) {
                    const size_t at = (size_t(sy) * size_t(source.width) + size_t(sx)) * 3;
                    for (int c = 0; c < 3; ++c) sum[c] += wx * wy * source.linear[at + size_t(c)];
                }
            }
            const size_t to = (size_t(y) * size_t(side) + size_t(x)) * 4;
            for (int c = 0; c < 3; ++c) rgba[to + size_t(c)] = ToByte(float(sum[c]));
        }
    }
    return rgba;
}

// Draws `scene` in a portrait window of width `side` and returns its centre square.
bool Render(const std::string& scene, int side, Picture* picture) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = 1;
    engineOptions.mute = true;
    engineOptions.analytics = false;
    engineOptions.width = side;
    engineOptions.height = side * 16 / 9;
    engine::Engine engine(engineOptions);
    content::RegisterAll(engine);

    engine::WindowOptions windowOptions;
    windowOptions.width = engineOptions.width;
    windowOptions.height = engineOptions.height;
    windowOptions.fixedStep = true;
    windowOptions.frames = kSettleFrames;
    windowOptions.title = "Starboard icons";
    std::string error;
    auto window = engine::GameWindow::Open(engine, windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "starboard_icons: %s\n", error.c_str());
        return false;
    }
    if (!content::OpenFirstScene(engine, scene)) return false;
    if (window->Run() != 0) return false;
    // One more frame, read back before any swap while the back buffer holds it.
    engine.Frame(1.0 / 60.0);
    const glm::ivec2 size = window->drawableSize();
    *picture = CentreSquare(engine::GlesRenderer::ReadScreen(size.x, size.y), size.x, size.y);
    window.reset();
    return true;
}

bool Write(const std::filesystem::path& path, const Picture& source, int side) {
    std::string error;
    if (!engine::WritePng(path, side, side, Scaled(source, side), &error)) {
        std::fprintf(stderr, "starboard_icons: %s: %s\n", path.string().c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "assets/icons";
    int side = 1024;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            side = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: starboard_icons [--out DIR] [--size PIXELS]\n");
            return 2;
        }
    }
    if (side < 512 || side > 4096) {
        std::fprintf(stderr, "starboard_icons: --size must be 512 to 4096\n");
        return 2;
    }
    std::string fontProblem;
    if (!engine::Text::FontsAvailable(&fontProblem)) {
        std::fprintf(stderr, "starboard_icons: %s\n", fontProblem.c_str());
        return 1;
    }
    std::error_code made;
    std::filesystem::create_directories(out, made);

    Picture icon;
    if (!Render("appicon", side, &icon)) return 1;
    for (int size : kSizes) {
        if (!Write(out / fmt::format("starboard-{}.png", size), icon, size)) return 1;
    }
    Picture maskable;
    if (!Render("appiconmaskable", side, &maskable)) return 1;
    return Write(out / "starboard-maskable-512.png", maskable, 512) ? 0 : 1;
}
