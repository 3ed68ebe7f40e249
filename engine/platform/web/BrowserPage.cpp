#include "engine/platform/web/BrowserPage.hpp"

#include <cstdlib>
#include <utility>

// The page's side is library.js; storage.js runs before main, reads the save folder in from IndexedDB,
// takes the profile's lock and leaves what it found in Module.starboardStorage.
extern "C" {
char* starboard_page_query();
void starboard_show_page_message(const char* text);
char* starboard_storage_problem();
void starboard_sync_save_folder();
void starboard_when_page_hides(void (*callback)());
int starboard_page_width();
int starboard_page_height();
}

namespace engine::browser {

namespace {

std::function<void()>& PageHidden() {
    static std::function<void()> hidden;
    return hidden;
}

void CallPageHidden() {
    if (PageHidden()) PageHidden()();
}

std::string TakeString(char* text) {
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

}  // namespace

std::string PageQuery() { return TakeString(starboard_page_query()); }

void ShowPageMessage(const std::string& text) { starboard_show_page_message(text.c_str()); }

std::string StorageProblem() { return TakeString(starboard_storage_problem()); }

void SyncSaveFolder() { starboard_sync_save_folder(); }

void WhenPageHides(std::function<void()> hidden) {
    const bool first = !PageHidden();
    PageHidden() = std::move(hidden);
    if (first) starboard_when_page_hides(CallPageHidden);
}

int PageWidth() { return starboard_page_width(); }
int PageHeight() { return starboard_page_height(); }

}  // namespace engine::browser
