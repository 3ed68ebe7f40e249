// Leaving the game keeps the profile: closing the window, a stop signal (SIGTERM, SIGHUP) and going to
// the background save the money earned and the seconds counted since the last save. The end of a run of
// a given number of frames is not a quit, and a run that may not write writes nothing.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/prefs/PrefsStore.hpp"

#include "game/player/PDOScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/GameRun.hpp"
#include "tests/support/OnDisplay.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A preference file of its own, holding a profile with some money, removed with its side files.
class SaveFile {
public:
    SaveFile() : path_(dir_ / "prefs.sqlite3") {
        engine::PrefsStore store(path_);
        store.SetInt("Money", 50);
        store.SetInt("totalTimeSpentInGame", 100);
        EXPECT_TRUE(store.Save());
    }
    const fs::path& path() const { return path_; }
    std::optional<int> Int(const std::string& key) const { return StoredInt(path_, key); }

private:
    TempDir dir_;
    fs::path path_;
};

game::PDOScript* Profile() {
    engine::GameObject* pdo = engine::GameObject::Find("PDO");
    return pdo ? pdo->GetComponent<game::PDOScript>() : nullptr;
}

// The platform's side of leaving: once the menu runs it earns the profile some money unsaved, then pushes
// SDL events into the queue the window reads, reading the file between them.
class Leaver : public engine::FrameService {
public:
    std::vector<SDL_Event> events;
    const SaveFile* file = nullptr;
    // The money in the file as each event had been handled.
    std::vector<std::optional<int>> moneyAfter;
    int next = 0;

    void EndFrame(engine::Engine& engine) override {
        if (engine.frameCount() < 20 || !Profile()) return;
        if (next > 0) moneyAfter.push_back(file->Int("Money"));
        if (next == 0) Profile()->MONEY = 75;
        if (next < int(events.size())) SDL_PushEvent(&events[size_t(next)]);
        ++next;
    }
};

SDL_Event Of(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    return event;
}

}  // namespace

TEST(LeavingTheGame, ClosingTheWindowOrGoingToTheBackgroundSaves) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        // The money in the file after each event; the last event closes the window.
        std::vector<int> money;
    };
    const std::vector<Case> cases = {
        {"quit", {Of(SDL_QUIT)}, {75}},
        {"window close", {Of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE)}, {75}},
        // Losing focus pauses at most; going to the background saves before any quit comes.
        {"background",
         {Of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST), Of(SDL_APP_WILLENTERBACKGROUND), Of(SDL_QUIT)},
         {50, 75, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFile file;
        engine::EngineOptions options;
        options.seed = 1;
        options.realTime = true;
        options.prefsPath = file.path();
        engine::Engine engine(options);
        content::RegisterAll(engine);
        engine::WindowOptions windowOptions;
        windowOptions.fps = 0;
        windowOptions.frames = 600;  // a bound, should the events never arrive
        std::string error;
        auto window = engine::GameWindow::Open(engine, windowOptions, &error);
        ASSERT_NE(window, nullptr) << error;
        auto leaver = std::make_shared<Leaver>();
        leaver->events = c.events;
        leaver->file = &file;
        engine.AddFrameService(leaver);
        ASSERT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
        engine::LogCapture log;
        EXPECT_EQ(window->Run(), 0);
        EXPECT_LT(engine.frameCount(), 600) << "the window closed by the frame bound";
        // The last event ends the loop before the next frame, so the file is read here for it.
        leaver->moneyAfter.push_back(file.Int("Money"));
        std::vector<std::optional<int>> expected(c.money.begin(), c.money.end());
        EXPECT_EQ(leaver->moneyAfter, expected);
        EXPECT_GE(file.Int("totalTimeSpentInGame").value_or(0), 100);
        window.reset();
    }
}

TEST(LeavingTheGame, TheEndOfAFrameCountedRunIsNoQuit) {
    SaveFile file;
    const ShellRun run = Shell(std::string(STARBOARD_BINARY) +
                               " --headless --no-analytics --frames 90 --prefs " + file.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Profile saved"), std::string::npos) << run.output;
    EXPECT_EQ(file.Int("totalTimeSpentInGame"), 100);
}

TEST(LeavingTheGame, AStopSignalToTheRunningGameSaves) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // SIGTERM from a shutdown or a kill; SIGHUP when the terminal or the session the game runs in goes.
    for (const char* signal : {"TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        SaveFile file;
        const fs::path log = file.path().string() + ".log";
        const fs::path script = file.path().string() + ".sh";
        // The game in a window, told to stop once its menu has run a couple of seconds.
        {
            std::ofstream out(script);
            out << "env ASAN_OPTIONS=detect_leaks=0 " << STARBOARD_BINARY
                << " --mute --no-analytics --frames 100000 --prefs " << file.path().string() << " >"
                << log.string() << " 2>&1 &\n"
                << "pid=$!\n"
                << "n=0\n"
                << "until grep -q 'Loaded scene \"mainmenu\"' " << log.string() << " || [ $n -ge 600 ]; do\n"
                << "  sleep 0.05; n=$((n + 1))\n"
                << "done\n"
                << "sleep 2\n"
                << "kill -" << signal << " $pid\n"
                << "wait $pid\n"
                << "status=$?\n"
                << "cat " << log.string() << "\n"
                << "exit $status\n";
        }
        const ShellRun run = Shell(kXvfb + "sh " + script.string());
        fs::remove(log);
        fs::remove(script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Profile saved as the game quits"), std::string::npos) << run.output;
        EXPECT_GT(file.Int("totalTimeSpentInGame").value_or(0), 100) << "the seconds in the menu were kept";
        EXPECT_EQ(file.Int("Money"), 50);
    }
}

TEST(LeavingTheGame, ARunThatMayNotWriteWritesNothing) {
    struct Case {
        const char* name;
        bool fileReadOnly;  // else: a demo battle without --prefs, in memory
    };
    for (const Case c : {Case{"read-only save", true}, Case{"battle by number", false}}) {
        SCOPED_TRACE(c.name);
        SaveFile file;
        BattleLaunch launch(1);
        if (c.fileReadOnly) launch.Prefs(file.path());
        engine::EngineOptions options = BattleOptions(launch);
        options.prefsReadOnly = c.fileReadOnly;
        engine::Engine engine(options);
        ASSERT_TRUE(OpenBattle(engine));
        engine.RunFrames(30);
        ASSERT_NE(Profile(), nullptr);
        Profile()->MONEY = 999;
        engine::LogCapture log;
        engine.RaiseApplicationEvent(engine::ApplicationEvent::EnteringBackground);
        engine.RaiseApplicationEvent(engine::ApplicationEvent::Quitting);
        EXPECT_FALSE(log.contains("Profile saved")) << "no save is even tried";
        EXPECT_EQ(file.Int("Money"), 50);
    }
}

TEST(LeavingTheGame, ASaveThatFailsAsTheGameQuitsIsNotReportedAsSaved) {
    SaveFile file;
    BattleLaunch launch(1);
    launch.Prefs(file.path());
    engine::Engine engine(BattleOptions(launch));
    ASSERT_TRUE(OpenBattle(engine));
    engine.RunFrames(30);
    ASSERT_NE(Profile(), nullptr);
    Profile()->MONEY = 999;

    // Another program holds the file's write lock longer than a save waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    engine.RaiseApplicationEvent(engine::ApplicationEvent::Quitting);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(log.contains("Profile saved")) << "a failed save is not reported as done";
    EXPECT_TRUE(log.contains("The profile could not be saved as the game quits"));
    EXPECT_EQ(file.Int("Money"), 50);
}
