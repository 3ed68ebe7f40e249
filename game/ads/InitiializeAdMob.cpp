#include "game/ads/InitiializeAdMob.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

// The service this process last asked to initialise, by serial: a second start-up (a scene opened again,
// a second engine in a test) finds it started. A serial, not an address, since a new service may be
// given the address of one that is gone.
uint64_t initialisedService = 0;

}  // namespace

void InitiializeAdMob::Start() {
    engine::AdsService& ads = engine::Engine::Current().ads();
    if (ads.serial() == initialisedService) return;
    initialisedService = ads.serial();
    ads.Initialize(OnInitialised());
}

const engine::AdsService::InitializationCallback& InitiializeAdMob::OnInitialised() {
    static const engine::AdsService::InitializationCallback callback =
        [](const engine::AdInitializationStatus&) { engine::Log("AdMob Initialised"); };
    return callback;
}

}  // namespace game
