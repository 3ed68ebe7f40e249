/*
 * Opens a world's level selection screen in a headless engine and checks what it shows, plays and
 * stores. A small fixture writes the profile into the preferences, opens the scene and runs two
 * frames; a test then calls the screen script's own methods, advances the engine and reads back
 * labels, sound counts, marks and the active scene. The preferences have to be written before the
 * scene opens, because the opening level is worked out from them. Levels are zero-based indexes
 * that run on across worlds, ten to a world, so world 2 covers 10 to 19, while the texts on screen
 * count from 1.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"

#include "game/enemies/EnemyFighterShip.hpp"
#include "game/level_selection/LevelSelectionScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using game::LevelSelectionScript;

namespace {

// What the stored profile holds when the screen opens.
struct Profile {
    int world = 1;
    // An index, whereas unlockedLevels is a count: a level is open when its index is below the
    // count. The defaults therefore name index 1, the second level, while only index 0 is open.
    int currentLevel = 1;
    int unlockedLevels = 1;
};

// A world's level selection opened the way the game opens it (after the start-up prelude), on a stored
// profile, with sound so the clicks can be counted.
class LevelSelection {
public:
    // Leaving `scene` empty picks the scene from the world number, so world 2 opens
    // "levelselectionworld2".
    explicit LevelSelection(const Profile& profile, const std::string& scene = "")
        : engine_(std::make_unique<engine::Engine>(testing_support::HeadlessOptions())) {
        // The clock reads engine_ through `this` at each call, so the fixture has to stay where it
        // was built for as long as the engine lives.
        engine_->SetAudio(std::make_unique<engine::NullAudio>([this] { return engine_->time(); }));
        content::RegisterAll(*engine_);
        content::WaitForSounds();
        // Where the upgrade screen is not built, a stand-in shows that it was asked for.
        if (!engine_->HasScene("upgradescreen")) engine_->RegisterScene("upgradescreen", [] {});
        engine::PlayerPrefs::SetInt("CurrentWorld", profile.world);
        engine::PlayerPrefs::SetInt("CurrentLevel", profile.currentLevel);
        engine::PlayerPrefs::SetInt("UnlockedLevels", profile.unlockedLevels);
        const std::string name =
            scene.empty() ? "levelselectionworld" + std::to_string(profile.world) : scene;
        // The result is kept for the test to check, since gtest's ASSERT macros cannot be used in
        // a constructor.
        opened_ = content::OpenFirstScene(*engine_, name);
        engine_->RunFrames(2);
    }

    bool opened() const { return opened_; }
    engine::Engine& engine() { return *engine_; }
    // Dereferences what Find returns without a null check, so a test should assert opened() first.
    // The reference belongs to the scene's object and should not be used once another scene has
    // replaced it.
    LevelSelectionScript& screen() {
        return *GameObject::Find("LevelSelection")->GetComponent<LevelSelectionScript>();
    }
    game::PDOScript& profile() { return *GameObject::Find("PDO")->GetComponent<game::PDOScript>(); }
    std::string header() { return Label("LevelInfoHeaderText"); }
    std::string list() { return Label("LevelInfoText"); }
    bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }
    // The cast relies on the constructor having installed a NullAudio. Counts run from the
    // engine's start, so tests compare against a count taken just before the action.
    int Plays(const char* clip) { return static_cast<engine::NullAudio&>(*engine_->audio()).PlayCount(clip); }
    std::string scene() { return engine_->activeScene().name(); }
    // Long enough for the typewriter to write the longest level out.
    void WaitForTheTypewriter() { engine_->RunFor(12.0); }

private:
    // Gives the text as written so far. While the typewriter is running this is only part of what
    // currentLevelInfo holds.
    static std::string Label(const char* name) {
        return GameObject::Find(name)->GetComponent<engine::Text>()->text;
    }
    std::unique_ptr<engine::Engine> engine_;
    bool opened_ = false;
};

}  // namespace

// Both ends of a world wrap to its other end: 9 steps on to 0 in world 1, and 10 steps back to 19
// in world 2. Thirty open levels keep each starting level from being corrected on opening.
TEST(LevelSelectionScript, StepsWrapAroundInsideTheWorldAndTheCameraFliesToTheNewGroup) {
    struct Case {
        int world;
        int from;
        // A function object rather than a member pointer read from a table (see MainMenuScriptTest).
        std::function<void(LevelSelectionScript&)> step;
        int to;
    };
    const Case cases[] = {
        {1, 9, &LevelSelectionScript::NextLevel, 0},   {1, 0, &LevelSelectionScript::LastLevel, 9},
        {1, 4, &LevelSelectionScript::NextLevel, 5},   {2, 10, &LevelSelectionScript::LastLevel, 19},
        {2, 19, &LevelSelectionScript::NextLevel, 10}, {2, 15, &LevelSelectionScript::LastLevel, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " from " + std::to_string(c.from));
        LevelSelection selection({.world = c.world, .currentLevel = c.from, .unlockedLevels = 30});
        ASSERT_TRUE(selection.opened());
        LevelSelectionScript& screen = selection.screen();
        ASSERT_EQ(screen.SELECTED_LEVEL, c.from);
        const int clicks = selection.Plays("BUTTON");
        c.step(screen);
        EXPECT_EQ(screen.SELECTED_LEVEL, c.to);
        EXPECT_EQ(selection.Plays("BUTTON"), clicks + 1);
        // No frame has run since the step, so nothing of the new header can have been typed yet.
        EXPECT_EQ(selection.header().size(), 0u) << "the typewriter starts over";

        const glm::vec3 group = screen.enemyGroupPositions.at(size_t(c.to));
        // The camera aims two units short of the group along z, not at the group itself.
        EXPECT_EQ(screen.cameraLookAtPosition, group + glm::vec3(0.0f, 0.0f, -2.0f));
        // Read before any frame follows the step; the distance to the target is then the whole
        // flight still to come. Six seconds later it must be within 0.01.
        const glm::vec3 camera = GameObject::Find("Main Camera")->transform()->localPosition;
        EXPECT_GT(glm::distance(camera, screen.cameraTargetPosition), 1.0f) << "a flight, not a jump";
        selection.engine().RunFor(6.0);
        EXPECT_LT(glm::distance(GameObject::Find("Main Camera")->transform()->localPosition,
                                screen.cameraTargetPosition),
                  0.01f);
    }
}

TEST(LevelSelectionScript, ANewProfileOpensOnLevelOneOpen) {
    LevelSelection selection(Profile{});  // the profile's defaults: current index 1, one level open
    ASSERT_TRUE(selection.opened());
    EXPECT_EQ(selection.screen().SELECTED_LEVEL, 0);
    EXPECT_EQ(selection.profile().CURRENT_LEVEL, 0);
    EXPECT_EQ(selection.screen().WORLD, 1);
    EXPECT_TRUE(selection.Shown("StartButton"));
    EXPECT_FALSE(selection.Shown("LockedButton"));
    selection.WaitForTheTypewriter();
    // rfind with position 0 matches only at the start, which makes this a prefix check that leaves
    // the rest of the header to the test of the texts.
    EXPECT_EQ(selection.header().rfind("Level #1, ", 0), 0u) << selection.header();
    EXPECT_EQ(selection.list(), "Fighter type 1. Power 0.5, shield 80\n");
}

// The newest open level is the count less one, raised to the world's first level if it lies before
// it. With 4 open, index 6 becomes 3; with 15 open, the newest is 14, which is in world 2, so
// world 3 opens on 20.
TEST(LevelSelectionScript, ALevelNotOpenYetGivesWayToTheWorldsNewestOpenLevel) {
    struct Case {
        int world, currentLevel, unlockedLevels, selected;
    };
    const Case cases[] = {
        {1, 6, 4, 3},     // past the newest open level
        {2, 20, 20, 19},  // one past world 2's boss, not won yet
        {3, 29, 21, 20},  // world 3 just opened
        {3, 22, 15, 20},  // a world not open yet keeps to its own first level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " level " + std::to_string(c.currentLevel));
        LevelSelection selection(
            {.world = c.world, .currentLevel = c.currentLevel, .unlockedLevels = c.unlockedLevels});
        ASSERT_TRUE(selection.opened());
        EXPECT_EQ(selection.screen().SELECTED_LEVEL, c.selected);
        EXPECT_EQ(selection.profile().CURRENT_LEVEL, c.selected);
    }
}

// With 21 levels open, each index here is open or negative, so only the world's bounds decide.
// World 2 with index 20 gives 10 here but 19 in the test above, where 20 was still locked: the
// lock has to be considered before the bounds. The last case lies inside its world and stays as it
// is.
TEST(LevelSelectionScript, ALevelOutsideTheWorldIsMovedToItsFirstLevelInTheProfileToo) {
    struct Case {
        int world, currentLevel, selected;
    };
    for (const Case& c : {Case{2, 20, 10}, Case{2, 3, 10}, Case{1, 15, 0}, Case{1, -4, 0}, Case{3, 20, 20}}) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " level " + std::to_string(c.currentLevel));
        LevelSelection selection({.world = c.world, .currentLevel = c.currentLevel, .unlockedLevels = 21});
        ASSERT_TRUE(selection.opened());
        EXPECT_EQ(selection.screen().SELECTED_LEVEL, c.selected);
        EXPECT_EQ(selection.profile().CURRENT_LEVEL, c.selected);
    }
}

TEST(LevelSelectionScript, TheStripMarksWhichLevelsOfTheWorldAreWonOpenAndLocked) {
    using State = LevelSelectionScript::LevelState;
    LevelSelection selection({.world = 2, .currentLevel = 13, .unlockedLevels = 14});
    ASSERT_TRUE(selection.opened());
    LevelSelectionScript& screen = selection.screen();
    const auto& looks = screen.markLooks;
    for (auto [a, b] :
         {std::pair{State::Won, State::Open}, {State::Open, State::Locked}, {State::Won, State::Locked}}) {
        const auto& one = looks[size_t(a)];
        const auto& other = looks[size_t(b)];
        // Differing in either colour is enough, so two states may share a rim or a core.
        EXPECT_TRUE(one.rim != other.rim || one.core != other.core) << "three looks apart";
    }
    ASSERT_EQ(screen.LevelMarks.size(), 10u);
    // Colours are compared with the script's own markLooks, so a change of palette does not break
    // the test. `mark` counts from the world's first level: mark 3 in world 2 is index 13.
    auto shows = [&](size_t mark, State state, bool selected) {
        SCOPED_TRACE("mark " + std::to_string(mark + 1));
        engine::Image* rim = screen.LevelMarks[mark].get();
        EXPECT_EQ(rim->color, looks[size_t(state)].rim);
        EXPECT_EQ(rim->transform()
                      ->Find(LevelSelectionScript::kMarkCore)
                      ->gameObject()
                      ->GetComponent<engine::Image>()
                      ->color,
                  looks[size_t(state)].core);
        EXPECT_EQ(rim->transform()->Find(LevelSelectionScript::kMarkSelected)->gameObject()->activeSelf(),
                  selected);
    };
    // Levels 11 to 13 won, 14 to play, 15 to 20 locked.
    for (size_t mark = 0; mark < 10; ++mark) {
        // Of the open levels, the last one counts as still to be won and those before it as won.
        // With 14 open, indexes 10 to 12 are won and 13 is open.
        const State state = mark < 3 ? State::Won : mark == 3 ? State::Open : State::Locked;
        shows(mark, state, mark == 3);
    }
    // Stepping onto a locked level moves the selection marker alone; neither mark changes its
    // state colours.
    screen.NextLevel();
    shows(3, State::Open, false);
    shows(4, State::Locked, true);
}

TEST(LevelSelectionScript, TheTextsNameTheLevelItsRewardAndEachEnemy) {
    struct Case {
        int world, level, unlocked;
        const char* header;
        const char* list;
        // A locked level cannot be the stored one, as opening would move it to the newest open
        // level. Five steps from index 20 reach 25, shown as level 26.
        int stepsForward = 0;
    };
    const Case cases[] = {
        {1, 2, 3, "Level #3, blunderers: 2\nREWARD $30",
         "Fighter type 1. Power 0.8, shield 70\nFighter type 2. Power 0.9, shield 60\n"},
        // One enemy takes the clan's singular.
        {1, 9, 10, "Level #10, blunderer: 1\nREWARD $100", "Fighter type 101. Power 1.5, shield 800\n"},
        {1, 0, 5, "Level #1, blunderer: 1\nREWARD $1", "Fighter type 1. Power 0.5, shield 80\n"},
        {2, 19, 20, "Level #20, raider: 1\nREWARD $200", "Fighter type 102. Power 3.5, shield 1500\n"},
        {2, 18, 20, "Level #19, raiders: 4\nREWARD $57",
         "Fighter type 5. Power 2.1, shield 240\nFighter type 5. Power 1.9, shield 200\n"
         "Fighter type 6. Power 1.6, shield 180\nFighter type 6. Power 1.2, shield 110\n"},
        // A locked level, stepped to from the newest open one.
        {3, 20, 21, "Level #26, armada members: 5\nREWARD $260", "LOCKED", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        LevelSelection selection({.world = c.world, .currentLevel = c.level, .unlockedLevels = c.unlocked});
        ASSERT_TRUE(selection.opened());
        for (int step = 0; step < c.stepsForward; ++step) selection.screen().NextLevel();
        // The full texts are ready as soon as the level is selected; the labels match them only
        // after the typewriter has finished.
        EXPECT_EQ(selection.screen().currentLevelInfo.levelText, c.header);
        EXPECT_EQ(selection.screen().currentLevelInfo.enemiesText, c.list);
        selection.WaitForTheTypewriter();
        EXPECT_EQ(selection.header(), c.header);
        EXPECT_EQ(selection.list(), c.list);
    }
}

TEST(LevelSelectionScript, TheTypewriterWritesTheHeaderFirstAndTicksOnceAFrameThatWrote) {
    LevelSelection selection({.world = 1, .currentLevel = 2, .unlockedLevels = 3});
    const std::string header = selection.screen().currentLevelInfo.levelText;
    // Taken after the fixture's opening frames, whose ticks must not count towards the frames
    // measured below.
    const int ticksBefore = selection.Plays("WRITER");
    int framesThatWrote = 0;
    for (int frame = 0; frame < 20; ++frame) {
        const size_t before = selection.header().size();
        selection.engine().Frame(1.0 / 60.0);
        // Adds 1 for a frame in which the header grew, however many characters it gained, which is
        // what one tick per frame is measured against.
        framesThatWrote += selection.header().size() > before;
    }
    const std::string partial = selection.header();
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), header.size());
    EXPECT_EQ(header.substr(0, partial.size()), partial);
    EXPECT_EQ(selection.list(), "");
    // Holds while the header is still being typed, when the characters written so far are all in
    // it.
    EXPECT_EQ(selection.screen().currentLevelInfo.charIndex, int(partial.size()));
    EXPECT_EQ(selection.Plays("WRITER") - ticksBefore, framesThatWrote) << "one tick a frame that wrote";
}

TEST(LevelSelectionScript, StartOpensOnlyAnOpenLevelWhileTheShopOpensAnyWithItPreselected) {
    struct Case {
        const char* what;
        int level;
        bool shop;  // the shop button rather than start
        bool opensShop;
        const char* sound;
    };
    const Case cases[] = {{"start, open", 2, false, true, "BUTTON"},
                          {"start, locked", 5, false, false, "LOCKED_BUTTON"},
                          {"shop, open", 2, true, true, "BUTTON"},
                          {"shop, locked", 5, true, true, "BUTTON"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSelection selection({.world = 1, .currentLevel = 0, .unlockedLevels = 3});
        LevelSelectionScript& screen = selection.screen();
        while (screen.SELECTED_LEVEL != c.level) screen.NextLevel();
        EXPECT_EQ(selection.Shown("StartButton"), c.level < 3);
        EXPECT_EQ(selection.Shown("LockedButton"), c.level >= 3);
        // Counted after the stepping above, because each step plays BUTTON too.
        const int clicks = selection.Plays("BUTTON"), locked = selection.Plays("LOCKED_BUTTON");
        if (c.shop) {
            screen.LoadUpgradeScreen();
        } else {
            screen.StartGame();
        }
        const bool clicked = std::string(c.sound) == "BUTTON";
        EXPECT_EQ(selection.Plays("BUTTON"), clicks + (clicked ? 1 : 0));
        EXPECT_EQ(selection.Plays("LOCKED_BUTTON"), locked + (clicked ? 0 : 1));
        // Stepping through levels leaves the profile at 0; the chosen index is stored only when
        // the upgrade screen is asked for, even if that level is locked.
        EXPECT_EQ(selection.profile().CURRENT_LEVEL, c.opensShop ? c.level : 0);
        selection.engine().RunFrames(1);
        EXPECT_EQ(selection.scene(), c.opensShop ? "upgradescreen" : "levelselectionworld1");
    }
}

TEST(LevelSelectionScript, EveryLevelOfTheWorldFloatsAsAGroupOfMiniaturesAlongThePath) {
    LevelSelection selection({.world = 1, .currentLevel = 0, .unlockedLevels = 1});
    LevelSelectionScript& screen = selection.screen();
    // The list is indexed by the level's index across worlds, so the slots of other worlds exist
    // but stay at zero.
    ASSERT_EQ(screen.enemyGroupPositions.size(), 100u);
    EXPECT_EQ(screen.enemyGroupPositions[0], glm::vec3(5.0f));
    EXPECT_EQ(screen.enemyGroupPositions[10], glm::vec3(0.0f)) << "outside the world";
    for (int level = 1; level < 10; ++level) {
        const glm::vec3 step =
            screen.enemyGroupPositions[size_t(level)] - screen.enemyGroupPositions[size_t(level - 1)];
        EXPECT_GE(step.z, 10.0f);
        EXPECT_LT(step.z, 30.0f);
        EXPECT_GE(step.y, 3.0f);
    }
    // Level index 8 holds five fighters: the first at its path point, the others in the wedge behind it.
    const glm::vec3 first = screen.enemyGroupPositions[8];
    // Offsets from the group's point, in the order of the fighters' numbers.
    const glm::vec3 wedge[] = {{0, 0, 0}, {-2, 1, 2}, {0, 1, 2}, {2, 1, 2}, {-3, 2, 3}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* preview = GameObject::Find("Fighter " + std::to_string(i) + " Level 8");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->transform()->localScale, glm::vec3(0.15f));
        EXPECT_EQ(preview->GetComponent<game::EnemyFighterShip>(), nullptr) << "a model, not a ship";
        auto* sway = preview->GetComponent<game::SinusoidalMovement>();
        ASSERT_NE(sway, nullptr);
        EXPECT_GE(sway->MOVEMENT_SPEED, 0.005f);
        EXPECT_LE(sway->MOVEMENT_SPEED, 0.01f);
        // Compares the point the sway starts from rather than the transform, which the movement
        // may already have shifted.
        EXPECT_LT(glm::distance(sway->origPosition, first + wedge[i]), 1e-4f);
    }
    GameObject* boss = GameObject::Find("BOSS Level 9");
    ASSERT_NE(boss, nullptr);
    EXPECT_LT(glm::distance(boss->GetComponent<game::SinusoidalMovement>()->origPosition,
                            screen.enemyGroupPositions[9]),
              1e-4f);
    int previews = 0;
    for (GameObject* go : selection.engine().activeScene().objects()) {
        // The object list may hold null entries, hence the check first. The spaces around "Level"
        // match names such as "Fighter 0 Level 8" and "BOSS Level 9" but not "LevelInfoText", so
        // the boss is part of the total.
        previews += go && go->activeSelf() && go->name.find(" Level ") != std::string::npos;
    }
    EXPECT_EQ(previews, 27) << "every enemy of world 1";
}
