#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/WeaponSlotVisualisation.hpp"
#include "game/player/weapons/LaserScript.hpp"
#include "game/player/weapons/MissileScript.hpp"
#include "game/player/weapons/OrangeBeamScript.hpp"
#include "game/player/weapons/PlasmaScript.hpp"
#include "game/player/weapons/RailgunScript.hpp"
#include "game/player/weapons/TurretScript.hpp"

#include "tests/support/Clips.hpp"
#include "tests/support/Headless.hpp"

namespace ship_tests {

using engine::GameObject;
using engine::Ref;

// An enemy ship that only takes hits: flying in, firing and dying are left out, so a test's ships stay
// where it put them. Its hits are scaled by the profile's laser upgrade, as in battle.
class TargetShip : public game::EnemyFighterShip {
public:
    void Start() override {
        if (GameObject* pdo = GameObject::Find("PDO"))
            playerDataScript = pdo->GetComponent<game::PDOScript>();
    }
    void Update() override {}
};

// Stands in for the battle controller on "Main Camera": hands each slot the enemy the test chose and
// records what the ship and its health bar call.
class RecordingGame : public game::TheGame {
public:
    std::array<Ref<GameObject>, 3> chosen;  // by slot number
    std::vector<int> targetRequests;
    int died = 0;
    int readyToStart = 0;

    void Start() override {}
    void Update() override {}
    GameObject* GetTargetEnemy(int useSlot) override {
        targetRequests.push_back(useSlot);
        return useSlot >= 0 && useSlot < int(chosen.size()) ? chosen[size_t(useSlot)].get() : nullptr;
    }
    void Died() override { ++died; }
    void ReadyToStart() override { ++readyToStart; }
};

// The smallest battle the ship takes part in: the profile, the recording controller, the ship with its
// two lasers, health bar, two slots and their bars, and the five weapon templates. Each frame is one
// fixed step long, so a frame is a fixed step.
class ShipFixture : public ::testing::Test {
protected:
    static constexpr double kStep = engine::Engine::kFixedStep;

    engine::Engine engine{testing_support::HeadlessOptions()};
    game::PDOScript* profile = nullptr;
    RecordingGame* game = nullptr;
    game::PlayerScript* ship = nullptr;
    game::LaserScript* laserA = nullptr;
    game::LaserScript* laserB = nullptr;
    game::HealthBarScript* healthBar = nullptr;
    GameObject* healthScalingBar = nullptr;
    game::WeaponSlot* slot1 = nullptr;
    game::WeaponSlot* slot2 = nullptr;
    game::WeaponSlotVisualisation* bar1 = nullptr;
    game::WeaponSlotVisualisation* bar2 = nullptr;
    GameObject* bar1Scaling = nullptr;
    game::AudioHandlerScript* ah = nullptr;

    ShipFixture() {
        RegisterWeaponTemplates();
        GameObject* pdo = GameObject::Create("PDO");
        profile = pdo->AddComponent<game::PDOScript>();
        game = GameObject::Create("Main Camera")->AddComponent<RecordingGame>();

        GameObject* shipObject = GameObject::Create("PlayerShip");
        ship = shipObject->AddComponent<game::PlayerScript>();
        laserA = Child(shipObject, "LaserA", {-1.0f, 0.0f, 0.0f})->AddComponent<game::LaserScript>();
        laserB = Child(shipObject, "LaserB", {1.0f, 0.0f, 0.0f})->AddComponent<game::LaserScript>();
        GameObject* healthObject = Child(shipObject, "PlayerHealthBar");
        healthBar = healthObject->AddComponent<game::HealthBarScript>();
        healthScalingBar = Child(healthObject, "ScalingBar");
        slot1 = Child(shipObject, "WeaponSlot1")->AddComponent<game::WeaponSlot>();
        slot2 = Child(shipObject, "WeaponSlot2")->AddComponent<game::WeaponSlot>();
        GameObject* bar1Object = Child(shipObject, "Slot1Bar");
        bar1 = bar1Object->AddComponent<game::WeaponSlotVisualisation>();
        bar1Scaling = Child(bar1Object, "ScalingBar");
        GameObject* bar2Object = Child(shipObject, "Slot2Bar");
        bar2 = bar2Object->AddComponent<game::WeaponSlotVisualisation>();
        Child(bar2Object, "ScalingBar");
        ship->weaponSlot1 = slot1;
        ship->weaponSlot2 = slot2;
        ship->slot1Visualisation = bar1;
        ship->slot2Visualisation = bar2;
    }

    static GameObject* Child(GameObject* parent, const char* name,
                             glm::vec3 localPosition = glm::vec3(0.0f)) {
        GameObject* child = GameObject::Create(name, parent->transform());
        child->transform()->localPosition = localPosition;
        return child;
    }

    // Small weapon templates at the game's paths: each root carries its weapon, the beams a line, the
    // turret a renderer whose material colours its tracers.
    void RegisterWeaponTemplates() {
        auto& resources = engine.resources();
        resources.Register("PlayerShip/Weapons/Missile", [] {
            GameObject* root = GameObject::Create("MissileTemplate");
            root->AddComponent<game::MissileScript>();
            return root;
        });
        resources.Register("PlayerShip/Weapons/Railgun", [] {
            GameObject* root = GameObject::Create("RailgunTemplate");
            root->AddComponent<game::RailgunScript>();
            return root;
        });
        resources.Register("PlayerShip/Weapons/OrangeBeam", [] {
            GameObject* root = GameObject::Create("OrangeBeamTemplate");
            root->AddComponent<engine::LineRenderer>()->SetPositionCount(2);
            root->AddComponent<game::OrangeBeamScript>();
            return root;
        });
        resources.Register("PlayerShip/Weapons/Plasma", [] {
            GameObject* root = GameObject::Create("PlasmaTemplate");
            root->AddComponent<engine::LineRenderer>()->SetPositionCount(2);
            root->AddComponent<game::PlasmaScript>();
            return root;
        });
        resources.Register("PlayerShip/Weapons/Turret", [this] {
            GameObject* root = GameObject::Create("TurretTemplate");
            root->AddComponent<engine::MeshRenderer>(nullptr, turretMaterial);
            root->AddComponent<game::TurretScript>();
            return root;
        });
    }
    std::shared_ptr<engine::Material> turretMaterial =
        std::make_shared<engine::Material>(engine::MaterialMode::Additive, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));

    // "AudioHandler" with its three scene sources and the clips the ship's weapons play.
    void AddAudioHandler() {
        GameObject* handler = GameObject::Create("AudioHandler");
        for (const char* name : {"SpaceTheme", "GameTheme", "Sfx"}) {
            GameObject::Create(name, handler->transform())->AddComponent<engine::AudioSource>();
        }
        ah = handler->AddComponent<game::AudioHandlerScript>();
        ah->LASER = testing_support::Clip("LASER", 0.3);
        ah->BEAM = testing_support::Clip("BEAM", 10.0);
        ah->MISSILE = testing_support::Clip("MISSILE", 0.6);
        ah->TURRET = testing_support::Clip("TURRET", 0.2);
    }
    engine::NullAudio& audio() { return dynamic_cast<engine::NullAudio&>(engine::EnsureAudio(engine)); }

    // An enemy fighter with 100 health at a world position.
    TargetShip* Enemy(const char* name, glm::vec3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* enemy = object->AddComponent<TargetShip>();
        enemy->MaxHealth = 100.0f;
        enemy->Health = 100.0f;
        return enemy;
    }

    void Step(int count = 1) { engine.RunFrames(count, kStep); }

    // Fills slot 1 with a weapon and lets it run its first step, as the battle does before any tile falls.
    game::Weapon* ArmSlot1(game::WeaponType type) {
        ship->PrepareWeaponSlots(type, game::WeaponType::MISSILE);
        Step();
        return slot1->weaponInSlot.get();
    }

    // `count` slot-1 charges, each aimed at `target` (none: no enemy left).
    void ChargeSlot1(int count, GameObject* target) {
        game->chosen[1] = target;
        for (int i = 0; i < count; ++i) ship->ShootWeaponInSlot(1);
    }
};

}  // namespace ship_tests
