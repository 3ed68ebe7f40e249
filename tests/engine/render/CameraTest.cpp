#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"

#include "tests/support/Headless.hpp"

namespace {

// The defaults describe a usable, unmarked camera: {"Sky"} is one, and {"Main", true, false} is
// marked but disabled.
struct CameraSetup {
    const char* name;
    bool marked = false;
    bool enabled = true;
    bool active = true;
};

}  // namespace

// The main camera is the camera marked so, whatever its object is called; without a usable marked one it
// is the first usable camera, in scene order.
TEST(Camera, MainIsTheFirstUsableCameraMarkedMainElseTheFirstUsable) {
    struct Case {
        const char* what;
        std::vector<CameraSetup> cameras;
        int expected;  // index into cameras, -1 for none
    };
    const Case cases[] = {
        {"a marked camera after unmarked ones", {{"Sky"}, {"Battle", true}}, 1},
        {"the name alone marks nothing", {{"Sky"}, {"Main Camera"}}, 0},
        {"a marked camera beats one named Main Camera", {{"Main Camera"}, {"Battle", true}}, 1},
        {"the first of two marked", {{"A", true}, {"B", true}}, 0},
        {"a disabled marked camera is skipped", {{"Sky"}, {"Main", true, false}, {"Spare", true}}, 2},
        {"a marked camera on an inactive object is skipped", {{"Sky"}, {"Main", true, true, false}}, 0},
        {"nothing usable", {{"Main", true, false}, {"Sky", false, true, false}}, -1},
        {"no camera at all", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine engine(testing_support::HeadlessOptions());
        std::vector<engine::Camera*> made;
        for (const CameraSetup& setup : c.cameras) {
            engine::GameObject* go = engine::GameObject::Create(setup.name);
            auto* camera = go->AddComponent<engine::Camera>();
            camera->isMain = setup.marked;
            camera->SetEnabled(setup.enabled);
            go->SetActive(setup.active);
            made.push_back(camera);
        }
        // A null result matches none of the cameras made, so it ends up as -1.
        const auto found = std::find(made.begin(), made.end(), engine::Camera::main());
        EXPECT_EQ(found == made.end() ? -1 : int(found - made.begin()), c.expected);
    }
}

// A depth lens leaves what is nearer than its near depth where the plain perspective puts it, zooms and
// lifts what is beyond its far depth, and blends smoothly in between; with flattening, the zoom grows with
// the depth from the far depth on and stops growing at its end.
TEST(Camera, ADepthLensMovesOnlyWhatLiesBeyondItsNearDepth) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine.SetScreenSize(400, 800);
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    const glm::vec3 plainAt = camera->WorldToScreenPoint({1.0f, 2.0f, 10.0f});
    camera->lens = {.nearDepth = 20.0f, .farDepth = 60.0f, .zoom = 2.0f, .shift = 0.25f, .depth = 100.0f};

    // Screen points of (x, y, depth) relative to the view's centre, in half widths and half heights.
    auto centred = [&](glm::vec3 at) {
        const glm::vec3 screen = camera->WorldToScreenPoint(at);
        return glm::vec2(screen.x / 200.0f - 1.0f, screen.y / 400.0f - 1.0f);
    };
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    auto plain = [&](glm::vec3 at) {
        return glm::vec2(at.x / (at.z * tanHalf * camera->aspect()), at.y / (at.z * tanHalf));
    };
    struct Case {
        const char* what;
        glm::vec3 at;
        float zoom, lift;
    };
    const float halfway = 0.5f;  // the smooth step at the middle of the blend
    const Case cases[] = {
        {"near", {1.0f, 2.0f, 10.0f}, 1.0f, 0.0f},
        {"at the near depth", {1.0f, 2.0f, 20.0f}, 1.0f, 0.0f},
        {"halfway through the blend", {1.0f, 2.0f, 40.0f}, 1.0f + halfway, 0.25f * halfway},
        {"at the far depth", {1.0f, 2.0f, 60.0f}, 2.0f, 0.25f},
        {"far", {-4.0f, 6.0f, 300.0f}, 2.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 expected = plain(c.at) * c.zoom + glm::vec2(0.0f, c.lift);
        EXPECT_NEAR(centred(c.at).x, expected.x, 1e-4f);
        EXPECT_NEAR(centred(c.at).y, expected.y, 1e-4f);
    }
    EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({1.0f, 2.0f, 10.0f}).x, plainAt.x);

    camera->lens.flatten = 0.5f;
    camera->lens.flattenUntil = 400.0f;
    EXPECT_FLOAT_EQ(camera->lens.zoomAt(100.0f), 2.0f);
    EXPECT_FLOAT_EQ(camera->lens.zoomAt(25.0f), 2.0f * std::sqrt(0.6f)) << "nearer than the far depth";
    EXPECT_FLOAT_EQ(camera->lens.zoomAt(400.0f), 4.0f);
    EXPECT_FLOAT_EQ(camera->lens.zoomAt(900.0f), 4.0f) << "past the flattening's end";
    const glm::vec3 far{-4.0f, 6.0f, 300.0f};
    EXPECT_NEAR(centred(far).y, plain(far).y * 2.0f * std::sqrt(3.0f) + 0.25f, 1e-4f);
}
