/*
 * Builds small scenes in a headless engine and checks which camera Camera::main() picks. Each case
 * lists its cameras in creation order, and the loop turns every entry into an object with those
 * flags. The answer is then looked up among the cameras made, giving an index to compare. Each
 * case gets its own engine, so its cameras stay out of the next case.
 */
#include <algorithm>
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
