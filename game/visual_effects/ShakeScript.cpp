#include "game/visual_effects/ShakeScript.hpp"

#include "engine/core/Random.hpp"

#include "game/Names.hpp"

namespace game {

namespace {

constexpr const char* kShakenObject = names::kPlayerShip;
// Shake(x) gives an amplitude of x times this.
constexpr float kAmountScale = 0.03f;
constexpr float kJoltSeconds = 0.05f;
constexpr float kDecayPerJolt = 0.1f;

float Jitter(float amplitude) { return engine::Random::Range(-amplitude, amplitude); }

}  // namespace

void ShakeScript::Start() {
    shakeTarget = engine::GameObject::Find(kShakenObject);
    if (shakeTarget) origPos = shakeTarget->transform()->localPosition;
}

void ShakeScript::Shake(float shakeAmount) {
    if (stopped) return;
    const float added = shakeAmount * kAmountScale;
    if (!chain_.expired()) {
        amount += added;
        return;
    }
    amount = added;
    auto chain = std::make_shared<bool>(true);
    chain_ = chain;
    StartRoutine(doShake(std::move(chain)));
}

void ShakeScript::StopShaking() {
    amount = 0.0f;
    stopped = true;
}

engine::Routine ShakeScript::doShake(std::shared_ptr<bool> chain) {
    if (shakeTarget) {
        shakeTarget->transform()->localPosition =
            origPos + glm::vec3(Jitter(amount), Jitter(amount), Jitter(amount));
    }
    co_await engine::WaitSeconds{kJoltSeconds};
    amount -= kDecayPerJolt;
    if (amount > 0.0f) {
        StartRoutine(doShake(std::move(chain)));
        co_return;
    }
    // Let go now rather than when the engine collects this finished routine: a Shake later in this same
    // frame must start a new chain.
    chain.reset();
    amount = 0.0f;
    if (shakeTarget) shakeTarget->transform()->localPosition = origPos;
}

}  // namespace game
