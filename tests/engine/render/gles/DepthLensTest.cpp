// A camera's depth lens on a virtual display: the renderer draws a far square where the camera's own
// WorldToScreenPoint says it is (so a shot aimed by the one meets a ship drawn by the other), a near one
// where the plain view has it, and a far square that only the lens brings into view is drawn, not culled.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"

#include "tests/support/Headless.hpp"
#include "tests/support/OnDisplay.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

class Reader : public engine::FrameService {
public:
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    void EndFrame(engine::Engine& engine) override {
        width = engine.windowWidth();
        height = engine.windowHeight();
        rgba = engine::GlesRenderer::ReadScreen(width, height);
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
                // The picture's rows run top first.
                sum += glm::vec2(float(x) + 0.5f, float(height - y) - 0.5f);
                ++count;
            }
        }
        return {count > 0 ? sum / float(count) : glm::vec2(-1.0f), count};
    }
};

void Square(const char* name, glm::vec3 at, float size, glm::vec4 colour) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = 0.5f * size;
    mesh->vertices = {{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    mesh->RecalculateNormals();
    auto material = std::make_shared<engine::Material>(engine::MaterialMode::Unlit, colour);
    material->cull = false;
    GameObject* object = GameObject::Create(name);
    object->transform()->localPosition = at;
    object->AddComponent<engine::MeshRenderer>(mesh, material);
}

// Red far, left of the middle and up; green near, right and down; blue far, beyond the plain view's top
// edge, so only the lens's shrinking brings it in.
constexpr glm::vec3 kFar{-6.0f, 12.0f, 100.0f};
constexpr glm::vec3 kNear{0.6f, -0.8f, 4.0f};
constexpr glm::vec3 kBeyond{0.0f, 64.0f, 100.0f};

void BuildScene() {
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = false;
    camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camera->lens = {.nearDepth = 10.0f, .farDepth = 50.0f, .zoom = 0.7f, .shift = -0.2f, .depth = 100.0f};
    Square("Far", kFar, 6.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    Square("Near", kNear, 0.3f, {0.0f, 1.0f, 0.0f, 1.0f});
    Square("Beyond", kBeyond, 6.0f, {0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace

TEST(DepthLens, TheRendererDrawsWhereTheCameraSaysAndCullsNothingTheLensBringsIn) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    engine::Engine engine(HeadlessOptions());
    engine.RegisterScene("lens", BuildScene);
    engine::WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.fps = 0;
    options.fixedStep = true;
    options.frames = 3;
    std::string error;
    auto window = engine::GameWindow::Open(engine, options, &error);
    ASSERT_NE(window, nullptr) << error;
    auto reader = std::make_shared<Reader>();
    engine.AddFrameService(reader);
    ASSERT_TRUE(engine.LoadSceneNow("lens"));
    EXPECT_EQ(window->Run(), 0);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Camera::DepthLens lens = camera->lens;
    for (auto [name, at, channel] : {std::tuple{"far", kFar, 0}, std::tuple{"near", kNear, 1},
                                     std::tuple{"beyond the plain view", kBeyond, 2}}) {
        SCOPED_TRACE(name);
        const auto [drawn, pixels] = reader->CentreOf(channel);
        EXPECT_GT(pixels, 20);
        const glm::vec3 said = camera->WorldToScreenPoint(at);
        EXPECT_NEAR(drawn.x, said.x, 1.5f);
        EXPECT_NEAR(drawn.y, said.y, 1.5f);
    }
    // Without the lens the square beyond lies above the top edge.
    camera->lens = {};
    EXPECT_GT(camera->WorldToScreenPoint(kBeyond).y, float(options.height));
    camera->lens = lens;
    const glm::vec3 nearPlain = [&] {
        camera->lens = {};
        return camera->WorldToScreenPoint(kNear);
    }();
    camera->lens = lens;
    EXPECT_NEAR(camera->WorldToScreenPoint(kNear).x, nearPlain.x, 1e-3f) << "the lens leaves the near field";
    window.reset();
}
