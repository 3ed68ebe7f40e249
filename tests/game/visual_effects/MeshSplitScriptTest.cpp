/*
 * Checks how a plate's mesh is torn apart: which indices each pass removes, what the loose
 * fragments look like, and when passes stop. PlateMesh and PlateScene build a plate whose vertex x
 * equals its index, so CornersOf can read from a fragment which indices it took. The tests call
 * SplitMesh or BlowMesh, or hold a key, then compare three traces of the same work: the logged
 * index counts, the indices left in the renderer's mesh, and the objects with a rigid body. The
 * log capture is started only after the scene's setup, so it holds just the passes under test.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/visual_effects/MeshSplitScript.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using game::MeshSplitScript;
using testing_support::HeadlessOptions;

namespace {

using Indices = std::vector<uint32_t>;

// Indices 1, 2, 3, ... : no vertex 0 and every index distinct, so any run of three can be torn out and
// told apart.
Indices Distinct(int count) {
    Indices list(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) list[size_t(i)] = uint32_t(i + 1);
    return list;
}

// Every run of three holds a 0: 0 1 2 0 3 4 0 5 6 ...
Indices EveryRunTouchesZero(int count) {
    // The vertex pair moves on by two each round and the inner check cuts the list at exactly the
    // count, so 4 gives 0 1 2 0. The zeros stand three apart, which is why no window of three can
    // miss them, wherever it starts.
    Indices list;
    for (uint32_t v = 1; int(list.size()) < count; v += 2) {
        for (uint32_t i : {0u, v, v + 1}) {
            if (int(list.size()) < count) list.push_back(i);
        }
    }
    return list;
}

// A mesh whose vertex i sits at (i, 0, 0) with uv (i, 0), so a fragment's vertices name the indices it
// was cut from.
std::shared_ptr<Mesh> PlateMesh(std::vector<Indices> subMeshes, int vertexCount = 4000) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plate";
    // 4000 vertices cover the largest list that is to be cut, Distinct(3000), and leave index 5000
    // out of range for the test that needs one past the end. Whole numbers this small are exact as
    // floats, so x converts back to the index without rounding.
    for (int i = 0; i < vertexCount; ++i) {
        mesh->vertices.push_back({float(i), 0.0f, 0.0f});
        mesh->normals.push_back({0.0f, 0.0f, -1.0f});
        mesh->uv.push_back({float(i), 0.0f});
    }
    mesh->subMeshes = std::move(subMeshes);
    return mesh;
}

// Reads the mesh's own vertices, not world positions, so the answer does not change with the
// plate's placement or once the fragment flies off.
Indices CornersOf(const Mesh& fragment) {
    Indices corners;
    for (const glm::vec3& v : fragment.vertices) corners.push_back(uint32_t(v.x));
    return corners;
}

// A scene with the battle's "GridQuad": the plate with its renderer and the split, first frame run.
struct PlateScene {
    // Declared first, so the engine exists before the constructor creates objects in it, and is
    // destroyed after the other members.
    Engine engine;
    std::shared_ptr<Mesh> shared;
    // Two separate materials, so that a fragment given the wrong sub-mesh's material can be told
    // from a right one.
    std::vector<std::shared_ptr<Material>> materials{std::make_shared<Material>(),
                                                     std::make_shared<Material>()};
    GameObject* plate = nullptr;
    MeshRenderer* renderer = nullptr;
    MeshSplitScript* split = nullptr;

    explicit PlateScene(std::vector<Indices> subMeshes, engine::EngineOptions options = HeadlessOptions())
        : engine(std::move(options)), shared(PlateMesh(std::move(subMeshes))) {
        plate = GameObject::Create("GridQuad");
        // Position, turn and uneven scale all differ from the defaults; on an untouched transform
        // a fragment that ignored the plate's placement would still compare equal.
        plate->transform()->localPosition = {1.0f, 2.0f, 3.0f};
        plate->transform()->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        plate->transform()->localScale = {2.0f, 1.0f, 0.5f};
        renderer = plate->AddComponent<MeshRenderer>();
        renderer->mesh = shared;
        renderer->materials = materials;
        split = plate->AddComponent<MeshSplitScript>();
        engine.Frame(1.0 / 60.0);
    }

    // The mesh the renderer holds now, which is no longer `shared` once a cut has given the plate
    // its own copy.
    const Mesh& mesh() const { return *renderer->mesh; }

    // A rigid body is what marks a fragment, as the plate is built without one. Call it afresh
    // after running frames, because the pointers do not outlive the fragments.
    std::vector<GameObject*> fragments() {
        std::vector<GameObject*> found;
        for (GameObject* go : engine.activeScene().objects()) {
            if (go->GetComponent<engine::Rigidbody>()) found.push_back(go);
        }
        return found;
    }

    int objectCount() { return engine.activeScene().objectCount(); }
};

// rfind with start 0 matches only at the beginning of the line, so other messages captured
// meanwhile are dropped and the passes stay in the order they ran.
std::vector<std::string> PassLines(const engine::LogCapture& log) {
    std::vector<std::string> passes;
    for (const std::string& line : log.lines()) {
        if (line.rfind("indices.Length ", 0) == 0) passes.push_back(line);
    }
    return passes;
}

std::vector<std::string> Lengths(std::initializer_list<int> counts) {
    std::vector<std::string> lines;
    for (int n : counts) lines.push_back("indices.Length " + std::to_string(n));
    return lines;
}

}  // namespace

// A pass logs the count before it cuts, and a cut removes three indices. Splitting 51 therefore
// logs 51 and 48, and ends at 45 because the 48 it had just tested was already small. Blowing
// tests before the pass instead: 60 runs down to 51, and the 48 that is left is neither logged nor
// cut.
TEST(MeshSplitScript, PassesLogTheirIndexCountAndStopAsEachOperationSays) {
    enum class Op { Split, Blow };
    struct Case {
        const char* name;
        Op op;
        int indices;
        std::vector<std::string> lines;
        int left;  // indices of the sub-mesh after the call
    };
    std::vector<std::string> hundredPasses;
    // 600 down to 303 in threes is exactly one hundred lines, so this case ends on the pass limit
    // while 300 indices are still left.
    for (int n = 600; n > 300; n -= 3) hundredPasses.push_back("indices.Length " + std::to_string(n));
    const Case cases[] = {
        {"split: five passes", Op::Split, 300, Lengths({300, 297, 294, 291, 288}), 285},
        {"split: a small sub-mesh is cut once and ends it", Op::Split, 40, Lengths({40}), 37},
        {"split: the test is on the count before the cut", Op::Split, 51, Lengths({51, 48}), 45},
        {"blow: until the sub-mesh is small", Op::Blow, 60, Lengths({60, 57, 54, 51}), 48},
        {"blow: a small sub-mesh is left alone", Op::Blow, 40, {}, 40},
        {"blow: at most a hundred passes", Op::Blow, 600, hundredPasses, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlateScene scene({Distinct(c.indices)});
        engine::LogCapture log;
        c.op == Op::Split ? scene.split->SplitMesh() : scene.split->BlowMesh();
        EXPECT_EQ(PassLines(log), c.lines);
        EXPECT_EQ(int(scene.mesh().subMeshes.at(0).size()), c.left);
        // Each cut leaves one fragment, so 600 indices down to 300 must give 100 of them.
        EXPECT_EQ(int(scene.fragments().size()), (c.indices - c.left) / 3);
    }
}

// With nothing removed the count stays at 150 and never gets small, so only the pass limits, 5 and
// 100, end the two calls. A refused run must also leave no half-made fragment behind.
TEST(MeshSplitScript, ARunThroughVertexZeroCutsNothingButTheCountingPassStillCounts) {
    for (bool blow : {false, true}) {
        SCOPED_TRACE(blow ? "blow" : "split");
        const Indices list = EveryRunTouchesZero(150);
        PlateScene scene({list});
        engine::LogCapture log;
        blow ? scene.split->BlowMesh() : scene.split->SplitMesh();
        EXPECT_EQ(PassLines(log).size(), blow ? 100u : 5u);
        EXPECT_EQ(log.count("indices.Length 150"), blow ? 100 : 5);
        EXPECT_EQ(scene.mesh().subMeshes.at(0), list);
        EXPECT_TRUE(scene.fragments().empty());
    }
}

TEST(MeshSplitScript, AFragmentIsTheTornOutRunFlyingFromThePlateForFiveSeconds) {
    // 40 is small enough that the split ends after one pass, which leaves exactly one piece to
    // examine.
    const Indices list = Distinct(40);
    PlateScene scene({list});
    scene.split->SplitMesh();

    const auto pieces = scene.fragments();
    ASSERT_EQ(pieces.size(), 1u);
    GameObject* piece = pieces.front();
    auto* pieceRenderer = piece->GetComponent<MeshRenderer>();
    ASSERT_NE(pieceRenderer, nullptr);
    ASSERT_NE(pieceRenderer->mesh, nullptr);
    const Mesh& fragment = *pieceRenderer->mesh;

    // Three vertices copied from the plate, drawn from both sides.
    ASSERT_EQ(fragment.vertices.size(), 3u);
    // The second triangle is the first one with its winding reversed, which makes the back visible
    // too.
    EXPECT_EQ(fragment.subMeshes, (std::vector<Indices>{{0, 1, 2, 2, 1, 0}}));
    const Indices corners = CornersOf(fragment);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(fragment.uv.at(k), scene.shared->uv[corners[k]]);
        EXPECT_EQ(fragment.normals.at(k), scene.shared->normals[corners[k]]);
    }
    // The same three indices, in a row, are what the sub-mesh lost; the rest keeps its order.
    auto run = std::search(list.begin(), list.end(), corners.begin(), corners.end());
    ASSERT_NE(run, list.end());
    // As all indices differ, the run can be found in one place only. Had the piece taken 7 8 9,
    // the rest would be 1 to 6 followed by 10 to 40, 37 indices.
    Indices expected(list.begin(), run);
    expected.insert(expected.end(), run + 3, list.end());
    EXPECT_EQ(scene.mesh().subMeshes.at(0), expected);

    // Placed on the plate, three times its scale, at the top level, with the first sub-mesh's material.
    EXPECT_EQ(piece->transform()->parent(), nullptr);
    // Compared before another frame runs, while the piece has not yet moved.
    EXPECT_EQ(piece->transform()->position(), scene.plate->transform()->position());
    EXPECT_LT(engine::AngleBetween(piece->transform()->rotation(), scene.plate->transform()->rotation()),
              1e-5f);
    EXPECT_EQ(piece->transform()->localScale, glm::vec3(6.0f, 3.0f, 1.5f));
    EXPECT_EQ(pieceRenderer->materials, std::vector<std::shared_ptr<Material>>{scene.materials[0]});
    EXPECT_NE(piece->GetComponent<engine::BoxCollider>(), nullptr);
    auto* body = piece->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->useGravity);

    // It flies off, and the empty object it was copied from does not stay behind.
    const int before = scene.objectCount();
    scene.engine.RunFrames(5);
    EXPECT_GT(glm::length(piece->transform()->position() - scene.plate->transform()->position()), 0.1f);
    EXPECT_EQ(scene.objectCount(), before - 1);
    // A Ref turns false when its object is destroyed, so the lifetime can be asked about when the
    // raw pointer is no longer usable. The 4.8 seconds end just short of five, and 0.3 more pass
    // it, leaving the plate alone in the scene.
    engine::Ref<GameObject> kept = piece;
    scene.engine.RunFor(4.8);
    EXPECT_TRUE(kept);
    scene.engine.RunFor(0.3);
    EXPECT_FALSE(kept);
    EXPECT_EQ(scene.objectCount(), 1);
}

TEST(MeshSplitScript, CutsAPrivateCopyOnceAndLeavesOtherHoldersOfTheMeshWhole) {
    const Indices list = Distinct(300);
    PlateScene scene({list});
    auto* twin =
        GameObject::Create("OtherPlate")->AddComponent<MeshRenderer>(scene.shared, scene.materials[0]);

    scene.split->SplitMesh();
    const std::shared_ptr<Mesh> own = scene.renderer->mesh;
    EXPECT_NE(own, scene.shared);
    EXPECT_EQ(scene.shared->subMeshes.at(0), list);
    EXPECT_EQ(twin->mesh, scene.shared);
    const uint64_t afterFirst = own->version();

    // The split left 285 indices, so blowing needs 79 more cuts to reach 48, within its hundred
    // passes. A fresh copy of the shared mesh would show here as a different pointer.
    scene.split->BlowMesh();
    EXPECT_EQ(scene.renderer->mesh, own);  // the cuts add up on the same copy
    EXPECT_GT(own->version(), afterFirst);
    EXPECT_LT(own->subMeshes.at(0).size(), 50u);
    EXPECT_EQ(scene.shared->subMeshes.at(0), list);
}

TEST(MeshSplitScript, AWholeStandInGivesWayToTheTearableMeshAtTheFirstCut) {
    PlateScene scene({Distinct(30)});
    const std::shared_ptr<Mesh> fine = PlateMesh({Distinct(300)});
    scene.split->tearable = fine;

    scene.split->SplitMesh();
    const std::shared_ptr<Mesh> own = scene.renderer->mesh;
    EXPECT_NE(own, fine);
    EXPECT_NE(own, scene.shared);
    // The cuts came out of the fine lattice's copy; the stand-in and the fine mesh stay whole.
    EXPECT_EQ(own->subMeshes.at(0).size(), 285u);
    EXPECT_EQ(fine->subMeshes.at(0), Distinct(300));
    EXPECT_EQ(scene.shared->subMeshes.at(0), Distinct(30));
    // The swap happens once: a second split that copied the fine mesh again would make the first
    // holes vanish.
    scene.split->SplitMesh();
    EXPECT_EQ(scene.renderer->mesh, own);
}

TEST(MeshSplitScript, OtherSubMeshesKeepTheirTriangles) {
    Indices second = Distinct(300);
    // Shifts the second list to 1001 to 1300, clear of the first list's 1 to 300 and still within
    // the plate's vertices.
    for (uint32_t& i : second) i += 1000;
    PlateScene scene({Distinct(300), second});
    scene.split->SplitMesh();
    ASSERT_EQ(scene.mesh().subMeshCount(), 2);
    // With two sub-meshes the draw picks the second only when it lands on its upper bound exactly.
    EXPECT_EQ(scene.mesh().subMeshes[0].size(), 285u);
    EXPECT_EQ(scene.mesh().subMeshes[1], second);
    for (GameObject* piece : scene.fragments()) {
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->materials.front(), scene.materials[0]);
    }
}

TEST(MeshSplitScript, ASubMeshTooShortForARunIsLoggedAndLeftAsItIs) {
    struct Case {
        const char* name;
        Indices list;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one index", {5}},
        {"two indices", {5, 6}},
        {"indices past the vertices", {5000, 5001, 5002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlateScene scene({c.list});
        engine::LogCapture log;
        scene.split->SplitMesh();
        scene.split->BlowMesh();
        // One line for both calls: the split logs its pass before it finds no run to take, and the
        // blow sees a small count and logs nothing.
        EXPECT_EQ(PassLines(log), Lengths({int(c.list.size())}));
        EXPECT_EQ(scene.mesh().subMeshes.at(0), c.list);
        EXPECT_TRUE(scene.fragments().empty());
    }
}

// Covers two ways of having nothing to cut: no renderer at all, and a renderer whose mesh has no
// sub-mesh. Neither may log a pass, and the object count of 2 shows that no helper object was left
// in the scene.
TEST(MeshSplitScript, WithoutAMeshThereIsNothingToCut) {
    Engine engine(HeadlessOptions());
    auto* bare = GameObject::Create("GridQuad")->AddComponent<MeshSplitScript>();
    auto* empty = GameObject::Create("Empty");
    empty->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), nullptr);
    auto* noSubMesh = empty->AddComponent<MeshSplitScript>();
    engine.Frame(1.0 / 60.0);
    engine::LogCapture log;
    bare->SplitMesh();
    bare->BlowMesh();
    noSubMesh->SplitMesh();
    noSubMesh->BlowMesh();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(engine.activeScene().objectCount(), 2);
}

TEST(MeshSplitScript, HoldingSSplitsOnTheFirstFrameAfterEachWholeSecond) {
    PlateScene scene({Distinct(3000)}, testing_support::DeveloperOptions());
    // The constructor has already run a frame, so its time is taken off to arrive at about 3.2
    // seconds, between two whole seconds.
    scene.engine.RunFor(3.2 - scene.engine.time());
    scene.engine.input().KeyDown(engine::KeyCode::S);
    engine::LogCapture log;

    struct Split {
        float time;
        float previousFrameTime;
        int coolDown;
    };
    std::vector<Split> splits;
    float previous = engine::Time::time();
    while (scene.engine.time() < 6.5) {
        // A changed coolDown is the sign that a split happened in this frame; it holds the whole
        // second that must be passed before the next one.
        const int before = scene.split->coolDown;
        scene.engine.Frame(1.0 / 60.0);
        const float now = engine::Time::time();
        if (scene.split->coolDown != before) splits.push_back({now, previous, scene.split->coolDown});
        previous = now;
    }
    ASSERT_EQ(splits.size(), 4u);
    EXPECT_EQ(splits[0].coolDown, 4);
    EXPECT_NEAR(splits[0].time, 3.2f, 0.02f);  // at once
    // The frame before was still at or under the whole second and this one is past it, so no frame
    // was skipped. For i = 1 the second is 4 and coolDown moves on to 5.
    for (size_t i = 1; i < splits.size(); ++i) {
        EXPECT_EQ(splits[i].coolDown, 4 + int(i));
        EXPECT_GT(splits[i].time, float(3 + i));
        EXPECT_LE(splits[i].previousFrameTime, float(3 + i));
    }
    EXPECT_EQ(PassLines(log).size(), 4u * 5u);

    scene.engine.input().KeyUp(engine::KeyCode::S);
    // Two more seconds cross 7 and 8, where a key still held would have split again.
    scene.engine.RunFor(2.0);
    EXPECT_EQ(PassLines(log).size(), 4u * 5u);
}
