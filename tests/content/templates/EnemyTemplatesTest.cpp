// The fleet's templates on the real battle scene: a destroyed hull breaks into fragments of its own size,
// which drift away from the wreck.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/main_game/TheGame.hpp"

#include "tests/support/Battle.hpp"

using namespace testing_support;

namespace {

// The largest distance between two corners of a mesh's triangles, in world space under `toWorld`.
float WorldSpan(const engine::Mesh& mesh, const glm::mat4& toWorld) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& v : mesh.vertices) {
        glm::vec3 w = glm::vec3(toWorld * glm::vec4(v, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return glm::length(hi - lo);
}

std::vector<engine::GameObject*> Fragments(engine::Engine& engine) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* go : engine.activeScene().objects()) {
        if (go && go->name == "Fragment") found.push_back(go);
    }
    return found;
}

}  // namespace

TEST(EnemyTemplates, AHullBreaksIntoFragmentsOfItsOwnSizeThatDriftAway) {
    for (int level : {1, 10}) {  // a fighter, then world 1's boss
        SCOPED_TRACE(level);
        engine::Engine engine{BattleOptions(BattleLaunch(level))};
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::EnemiesScript* fleet = Battle()->enemiesScript.get();
        ASSERT_FALSE(fleet->enemyFighters.empty());
        auto* ship = fleet->enemyFighters.front()->GetComponent<game::EnemyFighterShip>();
        auto* hull = ship->meshGO->GetComponent<engine::MeshRenderer>();
        const float hullSpan = WorldSpan(*hull->mesh, ship->meshGO->transform()->localToWorldMatrix());
        EXPECT_GT(hullSpan, 5.0f) << "a hull big enough to read from the board";
        const glm::vec3 wreck = ship->transform()->position();

        ship->SplitMesh();
        std::vector<engine::GameObject*> fragments = Fragments(engine);
        ASSERT_FALSE(fragments.empty());
        // A fragment is one triangle of the hull: no bigger than the hull, not a speck.
        for (engine::GameObject* fragment : fragments) {
            auto* renderer = fragment->GetComponent<engine::MeshRenderer>();
            const float span = WorldSpan(*renderer->mesh, fragment->transform()->localToWorldMatrix());
            EXPECT_LE(span, hullSpan * 1.01f);
            EXPECT_GT(span, hullSpan * 0.005f);
        }
        std::vector<engine::Ref<engine::GameObject>> kept(fragments.begin(), fragments.end());
        engine.RunFor(1.0);
        float moved = 0.0f;
        int counted = 0;
        for (auto& fragment : kept) {
            if (!fragment) continue;
            moved += glm::distance(fragment->transform()->position(), wreck);
            ++counted;
        }
        ASSERT_GT(counted, 0);
        // Pushed by the blast for one step and left to drift: a few units a second.
        EXPECT_GT(moved / float(counted), 0.5f);
        EXPECT_LT(moved / float(counted), 8.0f);
    }
}
