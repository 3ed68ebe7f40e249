#pragma once

#include <functional>
#include <string>

// What the game needs of the page it runs in (the browser build only).
namespace engine::browser {

// Where the profile lives: a folder the page keeps in IndexedDB, read in before the game starts.
inline constexpr const char* kSaveFolder = "/save";

// The page address's query ("?level=3&autoplay"), or empty.
std::string PageQuery();

// Shows `text` over the page (a bad address parameter, a start-up that failed), beside the console line.
void ShowPageMessage(const std::string& text);

// Why the profile cannot be kept in this page, in a few words for the player ("this browser does not let
// the game store data", "the game is open in another tab"); empty when it can.
std::string StorageProblem();

// Copies the save folder out to IndexedDB. Copies are asynchronous and never overlap: one asked for while
// another runs follows it, and any number asked for meanwhile make one.
void SyncSaveFolder();

// Why the latest saves are not reaching the browser's storage, in a few words for the player ("the
// browser's storage is full", "the game is open in another tab" once another tab took the profile over);
// empty while they are. Set by the copies SyncSaveFolder starts, cleared by one that succeeds.
std::string SaveFolderProblem();
// A number that changes whenever SaveFolderProblem may have, so a frame reads the words only then.
int SaveFolderProblemChanges();

// Calls `hidden` each time the page goes hidden (another tab, the phone locked), from the browser's own
// event: a hidden page gets no frames, so this cannot wait for the next one.
void WhenPageHides(std::function<void()> hidden);

// The game's WebGL context was lost: unless GraphicsRestored follows within a few seconds, the page
// shows the player a message with a button to reload (the progress is saved by then).
void GraphicsLost();
// The context is back: the page forgets the message (hiding it if it came) and turns on the context's
// extensions again, which a restored context starts without.
void GraphicsRestored();

// The page's inner size in CSS pixels: what the game's window fills.
int PageWidth();
int PageHeight();

// What the page's screen asks of the game's layout, in CSS pixels.
struct PageScreen {
    // env(safe-area-inset-*): a notch, rounded corners, a home indicator. The page's custom properties
    // --sat, --sar, --sab and --sal stand in for them where set (a test, an emulator without a notch).
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    // A touch screen (a coarse pointer) held wider than tall.
    bool sideways = false;
};

// A number that changes whenever the page's screen may have changed (a resize, a turn, new insets), so a
// frame reads the rest only then.
int PageScreenChanges();
PageScreen ReadPageScreen();

}  // namespace engine::browser
