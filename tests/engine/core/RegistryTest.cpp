/*
 * Checks that raycasts, the main camera lookup, the render list and name lookup agree with the
 * current state of the scene. Components are added, disabled, hidden and destroyed, and after each
 * change the queries must return exactly what is enabled on active objects. Results follow the
 * order in which objects were created, not the order in which components were added. Destroy
 * leaves things visible until the frame ends, while DestroyImmediate removes them at once.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderList.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using engine::Object;

namespace {

// Used as a bit in the raycast mask: 1 << 8 is 256, so objects on other layers are ignored.
constexpr int kTileLayer = 8;

// The ray starts at z = -10 and runs along +z through the origin, where the tests leave their
// unmoved objects. It succeeds only if the collider reported is the expected one, not just some
// hit.
bool RayHits(const engine::Collider* expected) {
    engine::RaycastHit hit;
    bool found = engine::Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit, 100.0f, 1 << kTileLayer);
    return found && hit.collider == expected;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Gives one name per renderer, so an object with two renderers appears twice.
std::vector<std::string> NamesOf(const std::vector<engine::MeshRenderer*>& meshes) {
    std::vector<std::string> names;
    for (auto* m : meshes) names.push_back(m->name());
    return names;
}

std::vector<std::string> NamesIn(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (GameObject* go : scene.objects()) names.push_back(go->name);
    return names;
}

// One object (under a parent) carrying a collider, a camera and a mesh renderer: each query must see
// exactly the enabled ones on an active object, whatever happened to them before.
struct Fixture {
    // Declared first so that it is built before the objects created below and torn down after the
    // other members.
    engine::Engine engine{testing_support::HeadlessOptions()};
    GameObject* parent = GameObject::Create("Holder");
    GameObject* object = GameObject::Create("Main Camera", parent->transform());
    // Turns false once the object is destroyed, which the raw pointers beside it cannot tell.
    engine::Ref<GameObject> objectRef = object;
    engine::BoxCollider* collider = nullptr;
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* renderer = nullptr;

    // Called a second time after the first three components are destroyed, replacing the stale
    // pointers with new ones.
    void AddAll() {
        object->layer = kTileLayer;
        collider = object->AddComponent<engine::BoxCollider>();
        camera = object->AddComponent<engine::Camera>();
        renderer = object->AddComponent<engine::MeshRenderer>();
    }
    void SetAllEnabled(bool value) {
        collider->SetEnabled(value);
        camera->SetEnabled(value);
        renderer->SetEnabled(value);
    }
};

// Each action builds on the state left by the step before, so the order of the table matters. The
// flag is the answer expected of every query after the action.
struct Step {
    std::string what;
    std::function<void(Fixture&)> action;
    bool seen;
};

}  // namespace

TEST(Registry, QueriesSeeComponentsAddedDisabledReenabledDeactivatedAndDestroyed) {
    const std::vector<Step> steps = {
        {"nothing added yet", [](Fixture&) {}, false},
        {"added", [](Fixture& f) { f.AddAll(); }, true},
        {"disabled", [](Fixture& f) { f.SetAllEnabled(false); }, false},
        {"enabled again", [](Fixture& f) { f.SetAllEnabled(true); }, true},
        {"object deactivated", [](Fixture& f) { f.object->SetActive(false); }, false},
        {"object reactivated", [](Fixture& f) { f.object->SetActive(true); }, true},
        {"parent deactivated", [](Fixture& f) { f.parent->SetActive(false); }, false},
        {"parent reactivated", [](Fixture& f) { f.parent->SetActive(true); }, true},
        {"destroyed, frame not over",
         [](Fixture& f) {
             // These calls only mark the components, so the queries made before the next frame
             // must still find all three.
             Object::Destroy(f.collider);
             Object::Destroy(f.camera);
             Object::Destroy(f.renderer);
         },
         true},
        {"destroyed, frame over", [](Fixture& f) { f.engine.Frame(1.0 / 60.0); }, false},
        {"added to the same object again", [](Fixture& f) { f.AddAll(); }, true},
        {"object destroyed at once", [](Fixture& f) { Object::DestroyImmediate(f.object); }, false},
    };
    Fixture f;
    f.engine.RunFrames(1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action(f);
        // Guards the raw pointers. It is false before anything is added, after the object is gone,
        // and once the collider is no longer attached; the && in the checks below then skips the
        // comparison. A disabled or hidden component still counts as alive, so there the queries
        // themselves must give the answer.
        bool alive =
            f.collider && f.objectRef && f.objectRef->GetComponent<engine::BoxCollider>() == f.collider;
        engine::RenderList list = engine::RenderList::Gather(f.engine);
        EXPECT_EQ(alive && RayHits(f.collider), step.seen);
        EXPECT_EQ(alive && engine::Camera::main() == f.camera, step.seen);
        EXPECT_EQ(alive && Contains(list.cameras, static_cast<const engine::Camera*>(f.camera)), step.seen);
        EXPECT_EQ(alive && Contains(list.meshes, static_cast<const engine::MeshRenderer*>(f.renderer)),
                  step.seen);
        if (!step.seen) {
            EXPECT_FALSE(RayHits(nullptr));
            // The fixture has a single camera, so with that one out of use there is none to fall
            // back on.
            EXPECT_EQ(engine::Camera::main(), nullptr);
            EXPECT_TRUE(list.meshes.empty());
        }
        if (step.what == "object destroyed at once") break;  // the fixture's pointers are gone
        // Runs after the checks, so a pending destruction is first observed as still visible and
        // only then carried out.
        f.engine.RunFrames(1);
    }
}

TEST(Registry, RenderListFollowsSceneOrderWhateverTheOrderOfAddition) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C");
    // Added newest object first: the list still reads in the order the objects were made.
    c->AddComponent<engine::MeshRenderer>();
    a->AddComponent<engine::MeshRenderer>();
    b->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(NamesOf(engine::RenderList::Gather(engine).meshes), (std::vector<std::string>{"A", "B", "C"}));

    // The persistent scene comes after the active one, and a new active object goes before it.
    a->DontDestroyOnLoad();
    EXPECT_EQ(NamesOf(engine::RenderList::Gather(engine).meshes), (std::vector<std::string>{"B", "C", "A"}));
    GameObject::Create("D")->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(NamesOf(engine::RenderList::Gather(engine).meshes),
              (std::vector<std::string>{"B", "C", "D", "A"}));

    // Removes C without a frame in between, so the list gathered next must already lack it.
    Object::DestroyImmediate(c);
    b->AddComponent<engine::MeshRenderer>();  // a second one on an older object sits beside its first
    EXPECT_EQ(NamesOf(engine::RenderList::Gather(engine).meshes),
              (std::vector<std::string>{"B", "B", "D", "A"}));
}

TEST(Registry, CameraMainPrefersTheMainCameraThenTheFirstInSceneOrder) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* side = GameObject::Create("Side")->AddComponent<engine::Camera>();
    auto* other = GameObject::Create("Other")->AddComponent<engine::Camera>();
    auto* main = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    main->isMain = true;
    // This camera was created last, so scene order alone would have picked Side.
    EXPECT_EQ(engine::Camera::main(), main);
    main->SetEnabled(false);
    // With the main camera disabled, the choice falls to Side, the earliest created. Hiding Side's
    // object then passes it on to Other, and enabling the main camera again takes it straight
    // back.
    EXPECT_EQ(engine::Camera::main(), side);
    side->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), other);
    main->SetEnabled(true);
    EXPECT_EQ(engine::Camera::main(), main);
}

// Both boxes have default size and sit at the origin, so the ray meets them at an equal distance
// and only the tie rule decides.
TEST(Registry, ARayAtTwoCollidersAtTheSameDistanceHitsTheLaterInSceneOrder) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* first = GameObject::Create("First");
    auto* second = GameObject::Create("Second");
    first->layer = second->layer = kTileLayer;
    // Added in the opposite order: scene order, not the order of addition, decides.
    auto* secondBox = second->AddComponent<engine::BoxCollider>();
    first->AddComponent<engine::BoxCollider>();
    EXPECT_TRUE(RayHits(secondBox));
}

TEST(SceneObjects, ReleasingObjectsKeepsCreationOrderForTheWalkAndForFind) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* firstDup = GameObject::Create("Dup");
    auto* middle = GameObject::Create("Middle");
    auto* secondDup = GameObject::Create("Dup");
    auto* last = GameObject::Create("Last");
    // Tracks the second "Dup", so later lookups can be compared with that very object and not just
    // its name.
    engine::Ref<GameObject> kept = secondDup;

    Object::DestroyImmediate(middle);
    EXPECT_EQ(NamesIn(engine.activeScene()), (std::vector<std::string>{"Dup", "Dup", "Last"}));
    EXPECT_EQ(engine.activeScene().objectCount(), 3);
    // Of two objects with the same name, the one created first is found.
    EXPECT_EQ(GameObject::Find("Dup"), firstDup);

    // Destroying while walking skips what went and does not disturb the walk.
    std::vector<std::string> walked;
    for (GameObject* go : engine.activeScene().objects()) {
        walked.push_back(go->name);
        // Removes an object the walk has not reached yet. The walk goes on to the second "Dup" and
        // ends there, without visiting "Last".
        if (go == firstDup) Object::DestroyImmediate(last);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Dup", "Dup"}));

    engine.RunFrames(1);  // the scene closes its gaps between frames
    GameObject::Create("New");
    EXPECT_EQ(NamesIn(engine.activeScene()), (std::vector<std::string>{"Dup", "Dup", "New"}));
    // Find passes over inactive objects, so the second "Dup" is now returned, and it stays the
    // answer when the first is destroyed.
    firstDup->SetActive(false);
    EXPECT_EQ(GameObject::Find("Dup"), kept.get());
    Object::DestroyImmediate(firstDup);
    EXPECT_EQ(GameObject::Find("Dup"), kept.get());
    EXPECT_EQ(NamesIn(engine.activeScene()), (std::vector<std::string>{"Dup", "New"}));
}
