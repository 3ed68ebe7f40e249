/*
 * Forwards static calls to the preference store of whichever engine is current, looked up anew on
 * each call so that nothing is cached here, and adds the device's save trouble to the store's own.
 */
#include "engine/prefs/PlayerPrefs.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace engine {

namespace {
PrefsStore& Store() { return Engine::Current().prefs(); }
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // After SetFloat(key, 2.0f) this gives defaultValue, not 2: the store does not convert between
    // kinds.
    return Store().GetInt(key).value_or(defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key).value_or(defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
// A NaN is refused with a warning and the key keeps its earlier value.
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
// True does not prove a file was written: a store in memory just forgets its pending changes and
// succeeds.
bool PlayerPrefs::Save() { return Store().Save(); }
bool PlayerPrefs::CanSave() { return Store().writable(); }
std::string PlayerPrefs::SavingBlocked() {
    if (const std::string& problem = Store().savingBlocked(); !problem.empty()) return problem;
    // A store meant to live in memory keeps nothing anywhere, so the device has nothing to fail at.
    if (Store().path().empty()) return {};
    return Engine::Current().device().SaveProblem();
}
std::string PlayerPrefs::TakeSaveNotice() { return Store().TakeNotice(); }

}  // namespace engine
