/*
 * Drives a headless engine one frame at a time and checks which component callbacks ran, how often
 * and in what order. Test components either count calls or write "tag:method" entries into a
 * journal, which the assertions then read. Awake and OnEnable run inside AddComponent on an active
 * object, so a journal attached afterwards misses them, while values set before the next frame are
 * in time for Start. Most tests therefore build objects, attach the journal, run frames and then
 * inspect.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using testing_support::HeadlessOptions;
using testing_support::Journal;

namespace {

// The counters advance with or without a journal, so a test that needs only totals can leave it
// null. The tag tells recorders apart when several share one journal.
class Recorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string tag = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int fixedSteps = 0;
    int updates = 0;

private:
    void Note(const char* what) {
        if (journal) journal->Add(tag + ":" + what);
    }
};

// Makes a recorder-carrying object from Update, as game code does mid-frame.
class Spawner : public engine::Component {
public:
    Journal* journal = nullptr;
    Recorder* spawned = nullptr;
    void Update() override {
        // Update runs every frame, so the stored pointer doubles as the guard that keeps this to
        // one spawned object.
        if (spawned) return;
        const engine::Template* t = engine::Resources::Load("Spawned");
        GameObject* go = engine::Instantiate(*t);
        // Looks the recorder up on the new copy. The one held by the template is a different
        // component, and writing to it would not reach this instance.
        spawned = go->GetComponent<Recorder>();
        spawned->journal = journal;  // set after Instantiate: Start must still see it
    }
};

}  // namespace

// A fixed step is 0.02 s, so sixty frames of 1/60 s make 1 s and 50 steps, and ten of 0.05 s make
// 0.5 s and 25. A single 0.05 s frame fits two steps and carries 0.01 s over; a single 1/60 s
// frame is shorter than a step and gives none.
TEST(EngineFrame, FixedStepsFollowGameTimeAndRunBeforeUpdate) {
    struct Case {
        double frameTime;
        int frames;
        int expectedFixedSteps;
    };
    // 1/60 s frames: five fixed steps every six frames. 0.05 s frames: two or three per frame.
    for (const Case& c :
         {Case{1.0 / 60.0, 60, 50}, Case{0.05, 10, 25}, Case{0.05, 1, 2}, Case{1.0 / 60.0, 1, 0}}) {
        Journal journal;  // outlives the engine, whose teardown still reports
        Engine engine(HeadlessOptions());
        auto* r = GameObject::Create("R")->AddComponent<Recorder>();
        r->journal = &journal;
        engine.RunFrames(c.frames, c.frameTime);
        EXPECT_EQ(r->fixedSteps, c.expectedFixedSteps) << "frame time " << c.frameTime << " x " << c.frames;
        EXPECT_EQ(r->updates, c.frames);
        // The engine's total equals the component's own count because the recorder existed before
        // the first frame.
        EXPECT_EQ(engine.fixedStepCount(), c.expectedFixedSteps);
    }
}

TEST(EngineFrame, PhasesRunInOrderWithFixedDeltaInsideFixedStep) {
    Journal journal;
    Engine engine(HeadlessOptions());
    // Time::deltaTime() is read from both callbacks: it must give the step length inside
    // FixedUpdate and the frame length inside Update.
    struct Probe : engine::Component {
        float fixedDelta = 0, frameDelta = 0;
        void FixedUpdate() override { fixedDelta = engine::Time::deltaTime(); }
        void Update() override { frameDelta = engine::Time::deltaTime(); }
    };
    auto* go = GameObject::Create("R");
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    auto* probe = go->AddComponent<Probe>();
    engine.Frame(0.05);
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(probe->frameDelta, 0.05f);
    // Awake and OnEnable ran inside AddComponent, before the journal was attached.
    std::vector<std::string> expected = {"r:Start", "r:FixedUpdate", "r:FixedUpdate", "r:Update",
                                         "r:LateUpdate"};
    EXPECT_EQ(journal.entries, expected);
}

TEST(EngineFrame, InstantiatedObjectStartsBeforeItsFirstFixedStepAndSeesValuesSetAfterInstantiate) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine(HeadlessOptions());
    // Must be registered before the first frame, since Spawner dereferences the loaded template
    // without a null check. The tag set here is copied into the instance, which is why its entries
    // begin with "spawned:".
    engine.resources().Register("Spawned", [] {
        auto* go = GameObject::Create("Spawned");
        auto* r = go->AddComponent<Recorder>();
        r->tag = "spawned";
        return go;
    });
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    spawner->journal = &journal;
    engine.Frame(1.0 / 60.0);  // spawns during Update
    // Game time reaches 4/60 s, about 0.067 s, which is three fixed steps. The spawning frame had
    // none, so all three fall after the object exists and the order check has something to
    // compare.
    engine.RunFrames(3, 1.0 / 60.0);
    // Awake ran before the journal was set, so the journal starts with Start.
    ASSERT_GE(journal.entries.size(), 2u);
    EXPECT_EQ(journal.entries[0], "spawned:Start");
    EXPECT_EQ(journal.Count("spawned:Start"), 1);
    EXPECT_LT(journal.IndexOf("spawned:Start"), journal.IndexOf("spawned:FixedUpdate"));
}

TEST(EngineFrame, AwakeOfATemplateSeesTheValuesItsRecipeSet) {
    Engine engine(HeadlessOptions());
    // The defaults 0 and -1 differ from the recipe's 5, so reading 5 proves that Awake ran, and
    // ran after the value was in place.
    struct Configured : engine::Component {
        int speed = 0;
        int seenInAwake = -1;
        bool parentSeen = false;
        void Awake() override {
            seenInAwake = speed;
            parentSeen = transform()->parent() != nullptr;
        }
    };
    engine.resources().Register("Ship", [] {
        auto* root = GameObject::Create("Ship");
        auto* child = GameObject::Create("Gun", root->transform());
        // The value is assigned after AddComponent returns, so an Awake run inside that call would
        // still see 0. The instance's Awake has to wait until values and parent links are set.
        child->AddComponent<Configured>()->speed = 5;
        return root;
    });
    GameObject* ship = engine::Instantiate(*engine::Resources::Load("Ship"));
    auto* gun = ship->transform()->Find("Gun")->gameObject()->GetComponent<Configured>();
    EXPECT_EQ(gun->seenInAwake, 5);
    EXPECT_TRUE(gun->parentSeen);
}

TEST(EngineFrame, ActivationRunsEnableAndDisableHandlersOfTheSubtree) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine(HeadlessOptions());
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    r->journal = &journal;
    engine.Frame(1.0 / 60.0);
    // Drops the entries of the first frame, leaving only what the activation changes cause.
    journal.entries.clear();

    parent->SetActive(false);
    // Hiding the parent changes the child's effective state but not its own flag, which is what
    // lets the child come back with the parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    engine.Frame(1.0 / 60.0);
    // The single entry also shows that the frame run while hidden called neither Update nor
    // LateUpdate on the child.
    EXPECT_EQ(journal.entries, std::vector<std::string>{"r:OnDisable"});
    EXPECT_EQ(GameObject::Find("C"), nullptr);

    parent->SetActive(true);
    // No frame has run since SetActive(true), so OnEnable is called within SetActive itself.
    EXPECT_EQ(journal.entries.back(), "r:OnEnable");
    EXPECT_EQ(GameObject::Find("C"), child);
}

TEST(EngineFrame, ComponentAddedToAnInactiveObjectWakesWhenShown) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine(HeadlessOptions());
    auto* go = GameObject::Create("Hidden");
    go->SetActive(false);
    // On an inactive object Awake is held back, so here the journal is attached in time to record
    // Awake and OnEnable too.
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    engine.RunFrames(3);
    EXPECT_TRUE(journal.entries.empty());
    go->SetActive(true);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(journal.IndexOf("r:Awake"), 0);
    EXPECT_EQ(journal.IndexOf("r:OnEnable"), 1);
    EXPECT_EQ(journal.IndexOf("r:Start"), 2);
}

TEST(EngineFrame, RealTimeClampsALongFrame) {
    engine::EngineOptions options = HeadlessOptions();
    options.realTime = true;
    Engine engine(options);
    auto* r = GameObject::Create("R")->AddComponent<Recorder>();
    engine.Frame(2.0);  // a stall
    // The 2 s frame advances game time by only 0.1 s, and 0.1 / 0.02 gives the five fixed steps
    // below. Unclamped it would have needed 100.
    EXPECT_NEAR(engine.time(), 0.1, 1e-9);
    EXPECT_EQ(r->fixedSteps, 5);
}
