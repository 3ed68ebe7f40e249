#include "engine/platform/web/BrowserPage.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include <emscripten.h>
#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

// The page's side is library.js; storage.js runs before main, reads the save folder in from IndexedDB,
// takes the profile's lock and leaves what it found in Module.starboardStorage.
extern "C" {
char* starboard_page_query();
void starboard_show_page_message(const char* text);
char* starboard_storage_problem();
void starboard_sync_save_folder();
int starboard_save_problem_changes();
char* starboard_save_problem();
void starboard_when_page_hides(void (*callback)());
void starboard_graphics_lost();
void starboard_graphics_restored();
int starboard_page_width();
int starboard_page_height();
int starboard_screen_changes();
double starboard_screen_inset(int side);
int starboard_screen_sideways();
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

std::string SaveFolderProblem() { return TakeString(starboard_save_problem()); }

int SaveFolderProblemChanges() { return starboard_save_problem_changes(); }

void WhenPageHides(std::function<void()> hidden) {
    const bool first = !PageHidden();
    PageHidden() = std::move(hidden);
    if (first) starboard_when_page_hides(CallPageHidden);
}

void GraphicsLost() { starboard_graphics_lost(); }
void GraphicsRestored() { starboard_graphics_restored(); }

int PageWidth() { return starboard_page_width(); }
int PageHeight() { return starboard_page_height(); }

int PageScreenChanges() { return starboard_screen_changes(); }

PageScreen ReadPageScreen() {
    PageScreen screen;
    screen.top = starboard_screen_inset(0);
    screen.right = starboard_screen_inset(1);
    screen.bottom = starboard_screen_inset(2);
    screen.left = starboard_screen_inset(3);
    screen.sideways = starboard_screen_sideways() != 0;
    return screen;
}

}  // namespace engine::browser

// Module.starboardFindUi's side (screen.js): "x y width height" of a shown screen-space UI object in CSS
// pixels from the page's top left, or "" when there is none of that name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starboard_find_ui(const char* name) {
    static std::string answer;
    answer.clear();
    if (!engine::Engine::HasCurrent()) return answer.c_str();
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* object = engine::GameObject::Find(name ? name : "");
    auto* rt = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas || canvas->worldSpace()) return answer.c_str();
    // Corners come in window pixels from the game area's lower left; the page counts CSS pixels down from
    // its top left.
    const auto corners = rt->worldCorners();
    const engine::ScreenRect& area = engine.gameArea();
    const double css = double(engine::browser::PageWidth()) / double(std::max(engine.windowWidth(), 1));
    const double left = (area.x + corners[0].x) * css;
    const double top = (engine.windowHeight() - (area.y + corners[2].y)) * css;
    answer = fmt::format("{} {} {} {}", left, top, (corners[2].x - corners[0].x) * css,
                         (corners[2].y - corners[0].y) * css);
    return answer.c_str();
}
