#include "game/enemies/weapons/EnemyPlasmaScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/LineRenderer.hpp"

#include "game/FrameScale.hpp"
#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_game/TheGame.hpp"

namespace game {

void EnemyPlasmaScript::Start() {
    if (engine::GameObject* audio = engine::GameObject::Find(names::kAudioHandler)) {
        ah = audio->GetComponent<AudioHandlerScript>();
    }
    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera)) {
        theGameScript = camera->GetComponent<TheGame>();
    }
}

void EnemyPlasmaScript::ShootFromTo(const glm::vec3& startPosition, const glm::vec3& targetPosition) {
    PlasmaShot shot;
    shot.GO = gameObject();
    shot.Begin = startPosition;
    shot.End = targetPosition;
    shot.Line = GetComponent<engine::LineRenderer>();
    if (shot.Line) {
        shot.Line->SetEnabled(true);
        if (shot.Line->positionCount() < 2) shot.Line->SetPositionCount(2);
        shot.Line->SetPosition(0, shot.Begin);
        shot.Line->SetPosition(1, shot.End);
    }
    shot.RemoveAt = engine::Time::time() + PlasmaTime;
    plasmaShots.push_back(shot);
    if (ah) ah->playBeam();
}

void EnemyPlasmaScript::Update() {
    if (plasmaShots.empty()) return;
    TheGame* game = theGameScript.get();
    const float now = engine::Time::time();
    // Power is tuned as the damage of a 60 Hz frame: a faster phone hurts as much per second, not more.
    const float damage = Power * FrameScale();
    // Every shot hurts on every frame it lasts, so overlapping shots hurt twice as fast; a shot that ends
    // this frame still hurts once more, and the one after it is not skipped.
    for (size_t i = 0; i < plasmaShots.size();) {
        if (game) game->PlayerGotHit(damage, true);
        if (now <= plasmaShots[i].RemoveAt) {
            ++i;
            continue;
        }
        // The line is shared by every shot of this emitter: it stays on until the last one ends, or the
        // player would be hurt by a beam no longer drawn. Each shot lets go of its own hold on the sound.
        if (plasmaShots.size() == 1 && plasmaShots[i].Line) plasmaShots[i].Line->SetEnabled(false);
        if (ah) ah->stopBeam();
        plasmaShots.erase(plasmaShots.begin() + std::ptrdiff_t(i));
    }
}

void EnemyPlasmaScript::OnDestroy() {
    // An emitter gone with its ship while shots burn lets go of their holds on the beam sound, or the
    // sound would hum on after the battle.
    if (ah) {
        for (size_t i = 0; i < plasmaShots.size(); ++i) ah->stopBeam();
    }
    plasmaShots.clear();
}

}  // namespace game
