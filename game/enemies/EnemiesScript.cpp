/*
 * Builds a level's enemy fleet, pauses and resumes its fire, and turns each ship's end into
 * explosions and finally a won round. CreateEnemies reads the level's records from the catalogue
 * on the "PDO" object, places one ship per usable record and hands over to a routine that tells
 * the battle controller when the fleet is up. From then on enemyFighters is the shared state: the
 * targeting getters pick from it, and RemoveFighter and the boss's explosion chain take ships out
 * of it. The effects run as timed routines that hold their objects through Ref and look them up
 * again after each wait, because an object may be gone by then. The win can be reported from
 * several places, and roundWon_ lets just the first report through.
 */
#include "game/enemies/EnemiesScript.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"

#include "game/Names.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"
#include "game/visual_effects/SinusoidalRotation.hpp"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

// Where the ships of a level stop, by their place in the level's list.
constexpr std::array<glm::vec3, 8> kFormation = {{
    {20.0f, 50.0f, 110.0f},
    {-20.0f, 66.0f, 90.0f},
    {-10.0f, 35.0f, 100.0f},
    {10.0f, 60.0f, 80.0f},
    {20.0f, 50.0f, 130.0f},
    {-20.0f, 66.0f, 120.0f},
    {-10.0f, 35.0f, 140.0f},
    {10.0f, 60.0f, 110.0f},
}};

// A lone enemy (every boss) comes from far behind and stops in the middle.
constexpr glm::vec3 kSingleStart{0.0f, 220.0f, 600.0f};
constexpr glm::vec3 kSingleArrival{0.0f, 50.0f, 100.0f};

// Each ship's sway about its point reaches up to this far along each axis (drawn from 1 on).
constexpr glm::vec3 kSwayMin{1.0f, 1.0f, 1.0f};
// CreateEnemies draws each ship's sway from these limits and Reach builds its points from the same
// ones, so the framing follows when they change.
constexpr glm::vec3 kSwayMax{5.0f, 5.0f, 50.0f};
// How finely the lone ship's way in is sampled for the framing.
constexpr int kPathSamples = 24;

constexpr float kFighterScale = 1.75f;
constexpr float kBossScale = 2.1f;
constexpr int kBoss1Type = 101;
constexpr int kBoss2Type = 102;
// Without a catalogue on "PDO" the fleet builds this level.
constexpr int kFallbackLevel = 1;

// An empty fleet waits this long too before its round is won.
constexpr float kBringUpSeconds = 1.5f;
constexpr char kExplosionPath[] = "Enemies/Explosions/EnemyExplosion";
constexpr int kFighterBurst = 20;
// The boss explodes in six steps (n = 0 to 5); its hull splits with the last one.
constexpr int kLastBossStep = 5;
constexpr float kBossOffsetMax = 4.0f;
// The burst grows with the step: at n = 0 the draw starts at 20 with 30 as its upper bound, at n =
// 5 it starts at 45 with 55 as the bound.
constexpr int kBossBurstBase = 20;
constexpr int kBossBurstGrowth = 5;
constexpr int kBossBurstSpread = 10;
constexpr float kBossSplitPause = 2.0f;
constexpr float kBossStepPauseMin = 0.8f;
constexpr float kBossStepPauseMax = 2.0f;
constexpr float kStopEmitterSeconds = 1.0f;
// Counted from the same moment as the stop above, so particles already in the air get about 3 s to
// die out before the object goes.
constexpr float kDestroyEmitterSeconds = 4.0f;

// The light flicker of an explosion: each step's action, then its wait. The dimming takes 4.0 off in all.
enum class LightAction { None, Off, On, Dim };
struct BlinkStep {
    LightAction action;
    float wait;
};
constexpr float kBlinkDim = 0.5f;
// The waits add up to 1.0 s: 0.55 s of flicker, then 0.45 s of dimming in eight steps of 0.5.
constexpr std::array<BlinkStep, 13> kBlinkSteps = {{
    {LightAction::None, 0.1f},
    {LightAction::Off, 0.15f},
    {LightAction::On, 0.15f},
    {LightAction::Off, 0.1f},
    {LightAction::On, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.05f},
    {LightAction::Dim, 0.1f},
}};

bool IsBossType(int type) { return type == kBoss1Type || type == kBoss2Type; }

// Any type that is not a boss becomes a fighter path, so type 3 gives "Enemies/Fighter3". An
// unknown type yields a path without a template, which CreateEnemies detects and reports.
std::string TemplatePath(int type) {
    if (type == kBoss1Type) return "Enemies/Boss1";
    if (type == kBoss2Type) return "Enemies/Boss2";
    return "Enemies/Fighter" + std::to_string(type);
}

TheGame* BattleController() {
    GameObject* camera = GameObject::Find(names::kMainCamera);
    return camera ? camera->GetComponent<TheGame>() : nullptr;
}

EnemyFighterShip* ShipOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<EnemyFighterShip>() : nullptr;
}

engine::ParticleSystem* EmitterOf(GameObject* go) {
    return go ? go->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

// Steady emission off for good: the emitter would otherwise start playing when it first runs.
void SwitchEmissionOff(engine::ParticleSystem* emitter) {
    if (!emitter) return;
    emitter->playOnAwake = false;
    emitter->Stop();
}

// The living ship that wins a strict comparison of one value; ties keep the earliest ship.
template <typename Better>
GameObject* BestShip(const std::vector<Ref<GameObject>>& ships, Better better) {
    GameObject* best = nullptr;
    const EnemyFighterShip* bestShip = nullptr;
    for (const Ref<GameObject>& go : ships) {
        const EnemyFighterShip* ship = ShipOf(go);
        if (!ship) continue;
        // The candidate comes first and the current best second, so a later ship replaces the best
        // only when strictly better: powers 5, 8, 8 give the second ship.
        if (!bestShip || better(*ship, *bestShip)) {
            best = go.get();
            bestShip = ship;
        }
    }
    return best;
}

}  // namespace

// Uses constants alone, so the result does not depend on a fleet having been built. It holds 16
// sway points for each of five formation places, 16 for the lone arrival point and 25 along the
// lone ship's way in.
std::vector<EnemiesScript::ReachPoint> EnemiesScript::Reach() {
    std::vector<ReachPoint> reach;
    // A sway moves a ship along one line, both ways by the same share of its three amounts: it stays
    // within the amounts' extremes, either way, about its point.
    auto swayAbout = [&](const glm::vec3& point, bool lone) {
        // The three bits of corner choose the larger or smaller amount for x, y and z. Corner 5
        // (binary 101) gives (5, 1, 50), which about the place (20, 50, 110) adds (25, 51, 160)
        // and (15, 49, 60).
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 amount{corner & 1 ? kSwayMax.x : kSwayMin.x, corner & 2 ? kSwayMax.y : kSwayMin.y,
                                   corner & 4 ? kSwayMax.z : kSwayMin.z};
            reach.push_back({point + amount, lone});
            reach.push_back({point - amount, lone});
        }
    };
    for (size_t i = 0; i < 5; ++i) swayAbout(kFormation[i], false);
    swayAbout(kSingleArrival, true);
    // The bound is inclusive so that both ends are sampled: i = 0 is the start, i = 12 the
    // midpoint (0, 135, 350) and i = 24 the arrival.
    for (int i = 0; i <= kPathSamples; ++i) {
        reach.push_back({glm::mix(kSingleStart, kSingleArrival, float(i) / float(kPathSamples)), true, true});
    }
    return reach;
}

// Ships are appended to enemyFighters and bossLevel is only ever raised here, so a second call
// would add to the first fleet instead of replacing it.
void EnemiesScript::CreateEnemies(int currentLevel) {
    enemiesParent = GameObject::Find(names::kEnemies);
    approxPositions.assign(kFormation.begin(), kFormation.end());
    // Without this template spawnExplosion returns null and ships are removed with no effect; the
    // counting of the fleet does not depend on it.
    explosion = engine::Resources::Load(kExplosionPath);

    GameObject* pdo = PDOScript::FindOrCreatePDO("EnemiesScript");
    PDO = pdo;
    int level = currentLevel;
    auto* catalogue = pdo->GetComponent<LevelsDOScript>();
    // A catalogue added here replaces the requested level with the fallback, whatever currentLevel
    // says.
    if (!catalogue) {
        catalogue = pdo->AddComponent<LevelsDOScript>();
        level = kFallbackLevel;
    }
    currentEnemies = catalogue->GetEnemies(level);

    const int count = int(currentEnemies.size());
    if (count > int(kFormation.size())) {
        engine::Log("Level {} lists {} enemies but the fleet has {} places; the rest stay home", level, count,
                    kFormation.size());
    }
    const int places = std::min(count, int(kFormation.size()));
    // Ships the fleet cannot build are gathered, so a level costs one line however many records are bad.
    std::vector<std::string> leftOut;
    auto leaveOut = [&](std::string why) {
        if (std::find(leftOut.begin(), leftOut.end(), why) == leftOut.end())
            leftOut.push_back(std::move(why));
    };
    for (int i = 0; i < places; ++i) {
        const Enemy& record = currentEnemies[i];
        const std::string path = TemplatePath(record.Type);
        // Asked quietly first, so a missing ship only adds to that line.
        const engine::Template* shipTemplate = engine::Engine::Current().resources().FindTemplate(path);
        if (!shipTemplate) {
            leaveOut("no ship template \"" + path + "\" for enemy type " + std::to_string(record.Type));
            // Skipping keeps i tied to the record's place in the list, so a ship left out leaves
            // its formation place empty and the others do not move up.
            continue;
        }
        const bool boss = IsBossType(record.Type);
        if (boss) bossLevel = true;

        GameObject* go = engine::Instantiate(*shipTemplate);
        auto* ship = go->GetComponent<EnemyFighterShip>();
        if (!ship) {
            leaveOut("ship template \"" + path + "\" carries no EnemyFighterShip");
            // The copy already exists in the scene at this point, so it has to be destroyed and
            // not merely skipped.
            engine::Object::Destroy(go);
            continue;
        }
        ship->MaxHealth = record.MaxHealth;
        ship->ShootingFrequencyMin = record.ShootingFrequencyMin;
        ship->ShootingFrequencyMax = record.ShootingFrequencyMax;
        ship->ShootStartDelay = record.ShootStartDelay;
        ship->Power = record.Power;
        ship->IsBoss = boss;

        // Sway and rotation wait until the ship has arrived; each ship gets its own.
        if (auto* movement = go->GetComponent<SinusoidalMovement>()) {
            movement->PauseMovement();
            movement->MOVEMENT_AMOUNT_X = engine::Random::Range(kSwayMin.x, kSwayMax.x);
            movement->MOVEMENT_AMOUNT_Y = engine::Random::Range(kSwayMin.y, kSwayMax.y);
            movement->MOVEMENT_AMOUNT_Z = engine::Random::Range(kSwayMin.z, kSwayMax.z);
            movement->MOVEMENT_SPEED = engine::Random::Range(0.001f, 0.005f);
        }
        // Sway is optional on a template, but every placed ship gets a rotation: ResumeFighting
        // treats a ship without one as gone.
        auto* rotation = go->AddComponent<SinusoidalRotation>();
        rotation->PauseMovement();
        rotation->ROTATION_AMOUNT_X = engine::Random::Range(0.0f, 2.0f);
        rotation->ROTATION_AMOUNT_Y = engine::Random::Range(5.0f, 20.0f);
        rotation->ROTATION_AMOUNT_Z = 0.0f;
        rotation->ROTATION_SPEED = engine::Random::Range(0.003f, 0.01f);

        engine::Transform* t = go->transform();
        // Tests how many enemies the level lists, not how many were built: a level of two with one
        // left out still uses the formation.
        if (count == 1) {
            t->SetPosition(kSingleStart);
            ship->TargetPosition = kSingleArrival;
        } else {
            const glm::vec3 point = kFormation[i];
            ship->TargetPosition = point;
            // Later ships start farther out, and both variants share the same depth. For i = 0 at
            // (20, 50, 110) the start is (120, 150, 210) or (-80, -50, 210); for i = 1 the second
            // variant has no sideways shift and comes straight in along z.
            const float far = float(i + 1) * 100.0f;
            const float shifted = float(i - 1) * 100.0f;
            if (engine::Random::Range(0.0f, 1.0f) > 0.5f) {
                t->SetPosition(point + glm::vec3(far, far, far));
            } else {
                t->SetPosition(point + glm::vec3(shifted, shifted, far));
            }
        }
        t->localScale = glm::vec3(boss ? kBossScale : kFighterScale);
        // List order follows record order, which decides the ship GetEnemyTransform returns and
        // who wins a tie in BestShip.
        enemyFighters.emplace_back(go);
    }
    const std::string why = leftOut.empty() ? "it lists none" : fmt::format("{}", fmt::join(leftOut, ", "));
    if (enemyFighters.empty()) {
        engine::Log("Level {} places no enemy ship ({}); the round is won at once", level, why);
    } else if (!leftOut.empty()) {
        engine::Log("Level {}: {}; those enemies are left out", level, why);
    }
    // Started for an empty fleet as well, since that routine is what reports its win.
    StartRoutine(BringUpEnemies());
}

engine::Routine EnemiesScript::BringUpEnemies() {
    co_await engine::WaitSeconds{kBringUpSeconds};
    if (TheGame* game = BattleController()) {
        // The controller hears that the fleet is up before any win this routine reports for an
        // empty one.
        game->EnemiesCreated();
    } else {
        engine::Log("The fleet is up but no battle controller is on \"Main Camera\"");
    }
    // A fleet with nothing placed (a level whose ships are all unknown) could never be beaten: with no
    // enemy in the sky the round is won, so a broken level never bars the way to the next one.
    if (enemyFighters.empty()) reportWonRound();
}

void EnemiesScript::StopFighting() {
    for (const Ref<GameObject>& go : enemyFighters) {
        EnemyFighterShip* ship = ShipOf(go);
        if (!ship) continue;
        // Only the flag and the rotation change here; the sway component is left as it is.
        ship->FightIsOver = true;
        if (auto* rotation = go->GetComponent<SinusoidalRotation>()) rotation->PauseMovement();
    }
}

void EnemiesScript::ResumeFighting() {
    for (const Ref<GameObject>& go : enemyFighters) {
        EnemyFighterShip* ship = ShipOf(go);
        auto* rotation = go ? go->GetComponent<SinusoidalRotation>() : nullptr;
        // A ship that is gone (or lost its parts) ends the loop here; the battle itself goes on.
        if (!ship || !rotation) {
            engine::Log("Failed to resume fighting");
            return;
        }
        // Clears what StopFighting set, and each ship gets a newly started Shoot routine.
        ship->FightIsOver = false;
        ship->StartRoutine(ship->Shoot());
        rotation->ResumeMovement();
    }
}

engine::GameObject* EnemiesScript::spawnExplosion(const glm::vec3& position) const {
    if (!explosion) return nullptr;
    GameObject* copy = engine::Instantiate(*explosion);
    copy->transform()->SetPosition(position);
    return copy;
}

void EnemiesScript::reportWonRound() {
    if (roundWon_) return;
    // Set before the controller is looked up, so a missing controller is logged once and the
    // report is not repeated.
    roundWon_ = true;
    if (TheGame* game = BattleController()) {
        game->WonRound();
    } else {
        engine::Log("The fleet is beaten but no battle controller is on \"Main Camera\"");
    }
}

// Takes the ship off the list and plays its explosion, but does not destroy the ship object
// itself. The explosion is optional; the removal and the win check run either way.
void EnemiesScript::RemoveFighter(engine::GameObject* GO) {
    if (!GO) return;
    lastBlownTransform = GO->transform();
    // The position is kept beside the transform because the transform reference can go empty once
    // the ship is destroyed.
    lastBlownPosition_ = GO->transform()->position();

    if (GameObject* copy = spawnExplosion(lastBlownPosition_)) {
        // The burst is the whole effect.
        engine::ParticleSystem* emitter = EmitterOf(copy);
        if (emitter) emitter->Emit(kFighterBurst);
        SwitchEmissionOff(emitter);
        StartRoutine(Blink(copy));
        StartRoutine(StopEmitter(copy));
        StartRoutine(DestroyEmitter(copy));
    }

    const size_t before = enemyFighters.size();
    std::erase_if(enemyFighters, [&](const Ref<GameObject>& r) { return !r || r.get() == GO; });
    // Compares sizes so that a repeated call for the same ship, or a call on an empty fleet, does
    // not count as beating it. The erase also sweeps out references to ships already gone.
    const bool removed = enemyFighters.size() < before;
    if (removed && enemyFighters.empty()) reportWonRound();
}

// The boss stays in enemyFighters until its last explosion step is over, so the getters and
// StopFighting still find it while it blows up.
void EnemiesScript::RemoveBoss(engine::GameObject* GO) {
    if (!GO) return;
    lastBlownTransform = GO->transform();
    lastBlownPosition_ = GO->transform()->position();
    StartRoutine(instantiateMultipleExplosions(GO));
}

// One step of a chain: each run shows one explosion, waits, and starts the next run, with
// explosions carrying the step number between them. Six pauses of 0.8 to 2.0 s and the 2 s split
// pause put the win roughly 6.8 to 14 s after RemoveBoss. The Ref is taken by value so that the
// routine owns its copy across the waits.
engine::Routine EnemiesScript::instantiateMultipleExplosions(Ref<GameObject> go) {
    const int n = explosions;
    const glm::vec3 offset{engine::Random::Range(0.0f, kBossOffsetMax),
                           engine::Random::Range(0.0f, kBossOffsetMax),
                           engine::Random::Range(0.0f, kBossOffsetMax)};
    // Follows a boss that is still moving between steps; once its transform is gone, the last
    // known position is used.
    if (lastBlownTransform) lastBlownPosition_ = lastBlownTransform->position();
    Ref<GameObject> copy = spawnExplosion(lastBlownPosition_ + offset);
    const int lowest = kBossBurstGrowth * n + kBossBurstBase;
    const int burst = engine::Random::Range(lowest, lowest + kBossBurstSpread);
    if (engine::ParticleSystem* emitter = EmitterOf(copy.get())) emitter->Emit(burst);
    if (copy) StartRoutine(Blink(copy));

    if (n == kLastBossStep) {
        if (EnemyFighterShip* boss = ShipOf(go)) boss->SplitMesh();
        co_await engine::WaitSeconds{kBossSplitPause};
    }

    if (copy) {
        // Steps 0 to 4 reach this without a wait. On the last step emission is left alone through
        // the split pause, and since the timers below start only now, that copy lasts about 6 s
        // instead of 4.
        SwitchEmissionOff(EmitterOf(copy.get()));
        StartRoutine(StopEmitter(copy));
        StartRoutine(DestroyEmitter(copy));
    }
    co_await engine::WaitSeconds{engine::Random::Range(kBossStepPauseMin, kBossStepPauseMax)};

    ++explosions;
    // After the step n = 4 the counter is 5 and one more run follows; after n = 5 it is 6 and the
    // chain ends.
    if (explosions > kLastBossStep) {
        std::erase_if(enemyFighters, [&](const Ref<GameObject>& r) { return !r || r == go; });
        // Unlike RemoveFighter, this does not ask whether other ships are still listed: the boss's
        // end wins the round.
        reportWonRound();
    } else {
        StartRoutine(instantiateMultipleExplosions(go));
    }
}

engine::Routine EnemiesScript::Blink(Ref<GameObject> GO) {
    for (const BlinkStep& step : kBlinkSteps) {
        // Looked up again on every step, since a plain pointer kept across the wait could outlive
        // the explosion object.
        engine::Light* light = GO ? GO->GetComponentInChildren<engine::Light>(true) : nullptr;
        if (!light) co_return;
        switch (step.action) {
            case LightAction::None:
                break;
            case LightAction::Off:
                light->SetEnabled(false);
                break;
            case LightAction::On:
                light->SetEnabled(true);
                break;
            case LightAction::Dim:
                light->intensity -= kBlinkDim;
                break;
        }
        co_await engine::WaitSeconds{step.wait};
    }
    // The dimming subtracts a fixed amount, so a light that started brighter than 4.0 would still
    // glow without this.
    if (engine::Light* light = GO ? GO->GetComponentInChildren<engine::Light>(true) : nullptr) {
        light->SetEnabled(false);
    }
}

engine::Routine EnemiesScript::StopEmitter(Ref<GameObject> GO) {
    co_await engine::WaitSeconds{kStopEmitterSeconds};
    SwitchEmissionOff(EmitterOf(GO.get()));
}

engine::Routine EnemiesScript::DestroyEmitter(Ref<GameObject> GO) {
    co_await engine::WaitSeconds{kDestroyEmitterSeconds};
    if (GO) engine::Object::Destroy(GO.get());
}

// Returns the first ship in list order that still exists, or null when none is left.
engine::Transform* EnemiesScript::GetEnemyTransform() const {
    for (const Ref<GameObject>& go : enemyFighters) {
        if (go) return go->transform();
    }
    return nullptr;
}

// Null before the first loss and again once that ship's transform is gone, so callers need to
// check it.
engine::Transform* EnemiesScript::GetLastBlownEnemyTransform() const { return lastBlownTransform.get(); }

engine::GameObject* EnemiesScript::getRandomFighterGO() const {
    std::vector<GameObject*> living;
    // Gathering the living ships first gives each the same chance and keeps gone references out of
    // the draw. With three living ships the index runs from 0 to 2.
    for (const Ref<GameObject>& go : enemyFighters) {
        if (go) living.push_back(go.get());
    }
    if (living.empty()) return nullptr;
    return living[size_t(engine::Random::Range(0, int(living.size())))];
}

engine::GameObject* EnemiesScript::getMostPowerfulFighterGO() const {
    return BestShip(enemyFighters, [](const EnemyFighterShip& a, const EnemyFighterShip& best) {
        return a.Power > best.Power;
    });
}

engine::GameObject* EnemiesScript::getWeakestFighterGO() const {
    return BestShip(enemyFighters, [](const EnemyFighterShip& a, const EnemyFighterShip& best) {
        // Compares current Health, not MaxHealth, so the answer can change with every hit; healths
        // 30, 10, 10 give the second ship.
        return a.Health < best.Health;
    });
}

}  // namespace game
