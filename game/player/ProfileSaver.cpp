/*
 * Keeps one handler subscribed to the engine's application events from Awake to OnDestroy; on the
 * two leaving events it has the profile on the same object save itself and logs the outcome.
 */
#include "game/player/ProfileSaver.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include "game/player/PDOScript.hpp"

namespace game {

void ProfileSaver::Awake() {
    engine::Engine::Current().ApplicationEvents.Add(this, &ProfileSaver::onApplicationEvent);
}

void ProfileSaver::OnDestroy() {
    engine::Engine::Current().ApplicationEvents.Remove(this, &ProfileSaver::onApplicationEvent);
}

void ProfileSaver::onApplicationEvent(engine::ApplicationEvent event) {
    if (event != engine::ApplicationEvent::Quitting && event != engine::ApplicationEvent::EnteringBackground)
        return;
    auto* profile = GetComponent<PDOScript>();
    // A run that cannot save ends here, before any logging, so it reports no failed save.
    if (!profile || !engine::PlayerPrefs::CanSave()) return;
    const char* moment = event == engine::ApplicationEvent::Quitting ? "quits" : "goes to the background";
    if (profile->SaveData()) {
        engine::Log("Profile saved as the game {}", moment);
    } else {
        engine::Log("The profile could not be saved as the game {}", moment);
    }
}

}  // namespace game
