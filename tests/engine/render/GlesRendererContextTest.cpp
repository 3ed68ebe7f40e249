// A lost GL context, in a real window on a virtual display: the window makes a new context as a browser
// gives a lost one back, and the renderer draws the same picture again in it, having made its programs,
// the sky, every mesh, texture, text and camera picture again.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/OnDisplay.hpp"

using namespace testing_support;

namespace {

constexpr int kPictureLayer = 8;

// A square facing a camera at the origin that looks along +z, `z` away, textured corner to corner.
std::shared_ptr<engine::Mesh> Square(float half, float z) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-half, -half, z}, {-half, half, z}, {half, half, z}, {half, -half, z}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    return mesh;
}

// Four by four texels of red and blue, drawn sharp.
std::shared_ptr<engine::Texture2D> Checker() {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->linearFilter = false;
    for (int i = 0; i < 16; ++i) {
        const bool red = (i % 4 + i / 4) % 2 == 0;
        const uint8_t texel[4] = {uint8_t(red ? 230 : 30), 40, uint8_t(red ? 30 : 230), 255};
        std::copy_n(texel, 4, &texture->pixels[size_t(i) * 4]);
    }
    return texture;
}

engine::GameObject* Rect(engine::Transform* parent, glm::vec2 anchor, glm::vec2 size) {
    auto* go = engine::GameObject::Create("Rect", parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    return go;
}

// How far two pictures of the same size are apart: the largest difference of any channel.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

}  // namespace

TEST(GlesRendererContext, ANewContextDrawsTheSamePictureWithEverythingUploadedAgain) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    engine::EngineOptions engineOptions;
    engineOptions.seed = 1;
    engineOptions.mute = true;
    engineOptions.analytics = false;
    engine::Engine engine(engineOptions);
    engine::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.fps = 0;
    std::string error;
    auto window = engine::GameWindow::Open(engine, options, &error);
    ASSERT_NE(window, nullptr) << error;
    auto* renderer = dynamic_cast<engine::GlesRenderer*>(engine.renderer());
    ASSERT_NE(renderer, nullptr);

    // Everything the renderer keeps on the GPU: the sky, a textured mesh, a line, a camera's picture of
    // another mesh, a text and the programs for all of them.
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->drawStarfield = true;
    camera->isMain = true;
    camera->cullingMask = ~(1 << kPictureLayer);
    auto textured = std::make_shared<engine::Material>();
    textured->texture = Checker();
    engine::GameObject::Create("Board")->AddComponent<engine::MeshRenderer>(Square(1.0f, 5.0f), textured);
    auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-1.5f, -2.0f, 5.0f}, {1.5f, -2.0f, 5.0f}});
    line->SetWidth(0.1f);

    auto picture = std::make_shared<engine::RenderTexture>(64, 64);
    auto* model = engine::GameObject::Create("Model");
    model->layer = kPictureLayer;
    auto green = std::make_shared<engine::Material>();
    green->color = {0.1f, 0.9f, 0.2f, 1.0f};
    model->AddComponent<engine::MeshRenderer>(Square(0.8f, 3.0f), green);
    auto* pictureCamera = engine::GameObject::Create("Picture Camera")->AddComponent<engine::Camera>();
    pictureCamera->targetTexture = picture;
    pictureCamera->cullingMask = 1 << kPictureLayer;
    pictureCamera->backgroundColor = {0.3f, 0.1f, 0.4f, 1.0f};

    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    Rect(canvas->transform(), {1, 1}, {360, 360})->AddComponent<engine::Image>()->renderTexture = picture;
    auto* label = Rect(canvas->transform(), {0, 0}, {1000, 200})->AddComponent<engine::Text>();
    label->text = "AGAIN";
    label->fontSize = 120;

    // Game time stands still, so every frame draws the same picture.
    const glm::ivec2 size = window->drawableSize();
    for (int i = 0; i < 3; ++i) engine.Frame(0.0);
    const std::vector<uint8_t> before = engine::GlesRenderer::ReadScreen(size.x, size.y);
    const engine::GlesRenderer::Stats uploaded = renderer->totalStats();
    engine.Frame(0.0);
    ASSERT_EQ(LargestDifference(engine::GlesRenderer::ReadScreen(size.x, size.y), before), 0);
    ASSERT_EQ(renderer->totalStats().meshUploads, uploaded.meshUploads);
    // Not an empty picture: the checker, the picture's background and the text's white all show.
    ASSERT_GT(*std::max_element(before.begin(), before.end()), 200);

    ASSERT_TRUE(window->RenewContext(&error)) << error;
    EXPECT_EQ(renderer->contextsRestored(), 1);
    engine.Frame(0.0);
    const std::vector<uint8_t> after = engine::GlesRenderer::ReadScreen(size.x, size.y);
    EXPECT_EQ(LargestDifference(after, before), 0);
    // Both meshes, the checker and the text went up again, as they did the first time.
    EXPECT_EQ(renderer->totalStats().meshUploads, 2 * uploaded.meshUploads);
    EXPECT_EQ(renderer->totalStats().textureUploads, 2 * uploaded.textureUploads);
    EXPECT_EQ(uploaded.meshUploads, 2);
    EXPECT_EQ(uploaded.textureUploads, 2);
}
