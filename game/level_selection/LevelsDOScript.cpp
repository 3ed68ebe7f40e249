/*
 * Builds two fixed tables, the enemies of each level and the clans, while the component is
 * constructed, and then answers lookups from them. The row position in the enemy table is the
 * level index, while a clan is found by the world number it carries. Both lookups hand out
 * references into the tables and replace an unknown number with a usable entry instead of failing.
 * The world and scene helpers are static and work from the catalogue's constants alone, and the
 * board model is made fresh without touching either table.
 */
#include "game/level_selection/LevelsDOScript.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace game {

namespace {

// Passed as the fifth Enemy argument, between the shot interval and the power, so the level rows
// need not repeat it.
constexpr float kFighterStartDelay = 1.0f;
// Bosses open fire sooner than fighters.
constexpr float kBossStartDelay = 0.5f;

// Takes five values where Enemy takes six: the power given last here moves behind the start delay.
// Level rows go through this or Boss, so a change to either delay reaches all of their enemies at
// once.
Enemy Fighter(int type, float health, float shootFreqMin, float shootFreqMax, float power) {
    return Enemy(type, health, shootFreqMin, shootFreqMax, kFighterStartDelay, power);
}

Enemy Boss(int type, float health, float shootFreqMin, float shootFreqMax, float power) {
    return Enemy(type, health, shootFreqMin, shootFreqMax, kBossStartDelay, power);
}

}  // namespace

// Both tables are complete when the constructor returns, and the getters rely on that: each falls
// back to an existing entry and so needs a table that is not empty.
LevelsDOScript::LevelsDOScript() {
    // Built here rather than on Awake so that whoever adds the component can read the tables at once.
    CreateLevelsData();
    CreateEnemyClansData();
}

// No row stores its level number, so the position decides it: index 9 is the boss row that ends
// world 1, 10 is the first row of world 2 and 19 is its boss. Inserting or removing a row shifts
// each level after it. The 30 rows must also agree with kLevelCount, because WorldWithLevels
// derives its limit from that constant and not from the size of this table.
void LevelsDOScript::CreateLevelsData() {
    // Fighter(type, health, shot interval min, max, power).
    enemies = {
        // World 1: one to five fighters of types 1 to 3, then the first boss.
        {Fighter(1, 80, 1, 2, 0.5f)},
        {Fighter(1, 50, 0.4f, 1, 0.2f), Fighter(1, 50, 0.4f, 1, 0.2f)},
        {Fighter(1, 70, 1, 2, 0.8f), Fighter(2, 60, 1, 2, 0.9f)},
        {Fighter(1, 80, 1, 2, 1), Fighter(1, 85, 0.5f, 1.5f, 1.3f)},
        {Fighter(2, 100, 1, 2, 1), Fighter(1, 90, 0.5f, 1.5f, 0.8f), Fighter(2, 105, 0.5f, 1.5f, 1.1f)},
        {Fighter(1, 90, 1.3f, 3, 1.2f), Fighter(2, 105, 1, 2, 1), Fighter(3, 115, 0.5f, 1.5f, 1)},
        {Fighter(2, 100, 1.3f, 3, 1.2f), Fighter(1, 105, 1, 2, 1), Fighter(2, 130, 0.5f, 1.5f, 0.7f),
         Fighter(1, 40, 2, 5, 1)},
        {Fighter(1, 50, 1.5f, 4, 1), Fighter(1, 110, 1.3f, 3, 1.2f), Fighter(2, 140, 1, 2, 0.9f),
         Fighter(2, 140, 0.5f, 1.5f, 1.1f)},
        {Fighter(3, 110, 0.7f, 1.5f, 1), Fighter(1, 115, 1.5f, 3.3f, 0.9f), Fighter(1, 105, 1.5f, 2.5f, 1),
         Fighter(3, 100, 1.5f, 4.5f, 1.1f), Fighter(2, 70, 2.3f, 5.3f, 0.5f)},
        {Boss(101, 800, 0.5f, 1.5f, 1.5f)},

        // World 2: four or five fighters of types 1 to 7, then the second boss.
        {Fighter(1, 60, 1.2f, 3, 0.7f), Fighter(4, 120, 1, 2.5f, 1), Fighter(4, 130, 0.8f, 1.8f, 1.1f),
         Fighter(3, 140, 0.5f, 1.5f, 1.2f)},
        {Fighter(3, 150, 1, 2, 1.3f), Fighter(2, 100, 1.5f, 3, 1), Fighter(4, 160, 0.5f, 1.5f, 1.1f),
         Fighter(5, 50, 2.5f, 5, 0.8f)},
        {Fighter(4, 170, 1, 2, 1.4f), Fighter(5, 140, 0.7f, 1.5f, 1), Fighter(4, 160, 0.6f, 1.4f, 1.3f),
         Fighter(5, 60, 2, 4.5f, 0.9f), Fighter(4, 70, 2, 4, 0.7f)},
        {Fighter(4, 180, 1, 2, 1.5f), Fighter(4, 160, 0.8f, 1.6f, 1.2f), Fighter(6, 150, 1.3f, 2.8f, 1),
         Fighter(6, 160, 0.5f, 1.2f, 1.1f)},
        {Fighter(6, 190, 1, 2, 1.5f), Fighter(6, 200, 0.5f, 1.5f, 1.6f), Fighter(5, 150, 1.2f, 2.5f, 1.2f),
         Fighter(4, 80, 2.5f, 4.5f, 0.9f)},
        {Fighter(7, 200, 1, 2, 1.7f), Fighter(6, 210, 0.7f, 1.3f, 1.8f), Fighter(7, 170, 1, 2, 1.3f),
         Fighter(6, 80, 2, 4, 1)},
        {Fighter(4, 220, 0.6f, 1.2f, 1.9f), Fighter(5, 180, 1.2f, 2.5f, 1.6f), Fighter(6, 160, 1, 2, 1.4f),
         Fighter(7, 90, 2.3f, 4.5f, 1)},
        {Fighter(6, 230, 0.6f, 1.2f, 2), Fighter(6, 190, 1, 2, 1.8f), Fighter(6, 170, 0.8f, 1.6f, 1.5f),
         Fighter(6, 100, 2, 4, 1.1f)},
        {Fighter(5, 240, 0.5f, 1, 2.1f), Fighter(5, 200, 0.9f, 1.7f, 1.9f), Fighter(6, 180, 1, 2, 1.6f),
         Fighter(6, 110, 2, 4, 1.2f)},
        {Boss(102, 1500, 1, 2.5f, 3.5f)},

        // World 3: five fighters a level, stepping down in type and health along the list; no boss.
        {Fighter(7, 280, 0.5f, 1, 4), Fighter(6, 250, 0.6f, 1.1f, 3.5f), Fighter(5, 220, 0.7f, 1.3f, 3),
         Fighter(4, 200, 0.8f, 1.4f, 2.6f), Fighter(3, 180, 0.9f, 1.5f, 2.2f)},
        {Fighter(8, 340, 0.5f, 1, 4.8f), Fighter(7, 310, 0.6f, 1.1f, 4.3f), Fighter(6, 280, 0.7f, 1.2f, 3.9f),
         Fighter(5, 250, 0.8f, 1.4f, 3.4f), Fighter(4, 230, 1, 2, 3)},
        {Fighter(9, 360, 0.5f, 1, 5), Fighter(8, 330, 0.6f, 1.1f, 4.6f), Fighter(7, 300, 0.6f, 1.2f, 4.2f),
         Fighter(6, 270, 0.8f, 1.5f, 3.7f), Fighter(5, 240, 1, 2, 3.2f)},
        {Fighter(9, 370, 0.4f, 0.9f, 5.2f), Fighter(8, 340, 0.5f, 1, 4.9f), Fighter(7, 310, 0.6f, 1.2f, 4.4f),
         Fighter(6, 280, 0.8f, 1.4f, 4), Fighter(5, 250, 1, 2, 3.5f)},
        {Fighter(10, 400, 0.4f, 0.9f, 5.5f), Fighter(9, 370, 0.5f, 1, 5.1f),
         Fighter(8, 340, 0.6f, 1.2f, 4.8f), Fighter(7, 310, 0.7f, 1.3f, 4.3f), Fighter(6, 280, 1, 2, 3.8f)},
        {Fighter(10, 420, 0.4f, 0.8f, 5.7f), Fighter(9, 390, 0.5f, 1, 5.3f),
         Fighter(8, 360, 0.6f, 1.1f, 4.9f), Fighter(7, 330, 0.8f, 1.3f, 4.5f), Fighter(6, 300, 1, 1.8f, 4)},
        {Fighter(10, 440, 0.3f, 0.7f, 6), Fighter(9, 410, 0.4f, 0.9f, 5.6f), Fighter(8, 380, 0.5f, 1, 5.2f),
         Fighter(7, 350, 0.6f, 1.2f, 4.7f), Fighter(6, 320, 0.9f, 1.6f, 4.1f)},
        {Fighter(10, 460, 0.3f, 0.6f, 6.2f), Fighter(9, 430, 0.4f, 0.8f, 5.8f),
         Fighter(8, 400, 0.5f, 1, 5.4f), Fighter(7, 370, 0.6f, 1.1f, 4.9f), Fighter(6, 340, 1, 2, 4.3f)},
        {Fighter(10, 480, 0.2f, 0.6f, 6.5f), Fighter(9, 450, 0.3f, 0.8f, 6), Fighter(8, 420, 0.4f, 1, 5.6f),
         Fighter(7, 390, 0.5f, 1.1f, 5), Fighter(6, 360, 1, 2, 4.5f)},
        {Fighter(10, 500, 0.2f, 0.5f, 7), Fighter(9, 470, 0.3f, 0.7f, 6.3f),
         Fighter(8, 440, 0.4f, 0.9f, 5.9f), Fighter(7, 410, 0.5f, 1, 5.2f),
         Fighter(6, 380, 0.8f, 1.5f, 4.6f)},
    };
}

// The first argument is the world number GetEnemyClan searches for, so the order matters only for
// the first entry, which is also the answer for an unknown world.
void LevelsDOScript::CreateEnemyClansData() {
    // Worlds 4 and 5 have no levels yet; the world scroller still names its fourth entry after clan 4.
    clans = {
        EnemyClan(1, "Solar Blunderers", "blunderer", "blunderers"),
        EnemyClan(2, "Nebula Raiders", "raider", "raiders"),
        EnemyClan(3, "The Iron Armada", "armada member", "armada members"),
        EnemyClan(4, "Plunderborn", "plunderborner", "plunderborners"),
        EnemyClan(5, "Astro Privateers", "privateer", "privateers"),
    };
}

// The result refers to the table itself, so it stays good only while this component lives and
// enemies is left unchanged. A caller that wants to alter a list needs its own copy.
const std::vector<Enemy>& LevelsDOScript::GetEnemies(int levelNumber) const {
    // The size is turned into an int before the subtraction so that the range check below is a
    // signed one. Compared with an unsigned size, a level number of -1 would turn into a huge
    // value.
    const int lastLevel = int(enemies.size()) - 1;
    if (levelNumber < 0 || levelNumber > lastLevel) {
        // With 30 rows, index 30 becomes 29 and -3 becomes 0.
        const int nearest = std::clamp(levelNumber, 0, lastLevel);
        engine::Log("No level index {} in the catalogue, using level index {}", levelNumber, nearest);
        return enemies[nearest];
    }
    return enemies[levelNumber];
}

// Clans 4 and 5 are found here although their worlds have no levels, since the number is not
// passed through WorldWithLevels first. World 7 matches nothing and gets clan 1.
const EnemyClan& LevelsDOScript::GetEnemyClan(int worldId) const {
    auto found =
        std::find_if(clans.begin(), clans.end(), [&](const EnemyClan& c) { return c.World == worldId; });
    return found != clans.end() ? *found : clans.front();
}

// kWorldCount is 30 / 10 = 3, so 0 becomes 1, 4 becomes 3, and 1 to 3 pass unchanged.
int LevelsDOScript::WorldWithLevels(int world) { return std::clamp(world, 1, kWorldCount); }

// The number is limited before it enters the name, so world 5 gives "levelselectionworld3" and no
// scene outside 1 to 3 can be asked for.
std::string LevelsDOScript::LevelSelectionScene(int world) {
    return "levelselectionworld" + std::to_string(WorldWithLevels(world));
}

std::vector<LevelsDOScript::GridRow> LevelsDOScript::getGridModel() const {
    // The sized vector constructor value-initialises its rows, so all 64 cells start at 0 and only
    // the playable ones need writing.
    std::vector<GridRow> model(kGridSize);
    // Rows and columns 1 to 6 are playable; the ring around them stays 0.
    for (int row = 1; row < kGridSize - 1; ++row) {
        // The end of the range is exclusive: begin() + 1 up to end() - 1 covers columns 1 to 6.
        // Over the six rows of the loop this sets 36 cells.
        std::fill(model[row].begin() + 1, model[row].end() - 1, 1);
    }
    return model;
}

}  // namespace game
