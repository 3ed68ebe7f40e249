#pragma once

// A scene played for a few frames in a real window on the virtual display, and what the window showed at
// the end of its last frame, for the renderer's window tests; and the flat squares they draw.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"

namespace testing_support {

class ScreenPicture : public engine::FrameService {
public:
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    void EndFrame(engine::Engine& engine) override {
        width = engine.windowWidth();
        height = engine.windowHeight();
        rgba = engine::GlesRenderer::ReadScreen(width, height);
    }

    // The pixel at a share of the window across and down.
    glm::ivec3 At(float across, float down) const {
        const size_t x = size_t(across * float(width)), y = size_t(down * float(height));
        const uint8_t* p = &rgba[(y * size_t(width) + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // The centre of the pixels whose colour is mostly `channel` (0 red, 1 green, 2 blue), in pixels from
    // the bottom left, and how many there are.
    std::pair<glm::vec2, int> CentreOf(int channel) const {
        glm::vec2 sum{0.0f};
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                if (p[channel] < 200 || p[(channel + 1) % 3] > 60 || p[(channel + 2) % 3] > 60) continue;
                sum += glm::vec2(float(x) + 0.5f, float(height - y) - 0.5f);
                ++count;
            }
        }
        return {count > 0 ? sum / float(count) : glm::vec2(-1.0f), count};
    }
};

// A flat unlit square of `colour`, `size` across, facing along z at `at`, on `layer`.
inline void Square(const char* name, glm::vec3 at, float size, glm::vec4 colour, int layer = 0) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = 0.5f * size;
    mesh->vertices = {{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    mesh->RecalculateNormals();
    auto material = std::make_shared<engine::Material>(engine::MaterialMode::Unlit, colour);
    material->cull = false;
    engine::GameObject* object = engine::GameObject::Create(name);
    object->layer = layer;
    object->transform()->localPosition = at;
    object->AddComponent<engine::MeshRenderer>(mesh, material);
}

// Plays the registered scene for three fixed frames in a width x height window and gives what the last one
// showed; a failure to open the window or the scene is reported and gives nothing. The window is closed
// again; the scene's objects stay for the test to ask.
inline std::shared_ptr<ScreenPicture> PlayInWindow(engine::Engine& engine, const std::string& scene,
                                                   int width, int height) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.fps = 0;
    options.fixedStep = true;
    options.frames = 3;
    std::string error;
    auto window = engine::GameWindow::Open(engine, options, &error);
    EXPECT_NE(window, nullptr) << error;
    if (!window) return nullptr;
    auto picture = std::make_shared<ScreenPicture>();
    engine.AddFrameService(picture);
    const bool loaded = engine.LoadSceneNow(scene);
    EXPECT_TRUE(loaded) << scene;
    if (!loaded) return nullptr;
    EXPECT_EQ(window->Run(), 0);
    return picture;
}

}  // namespace testing_support
