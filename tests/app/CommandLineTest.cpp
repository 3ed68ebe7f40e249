// The game's command line, run as a player or a script would.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GameRun.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Runs the built game as its own process; the tests judge it by its exit code and by the text it
// printed, usage errors included. `arguments` goes into the shell command unquoted, so spaces
// split it into separate options and shell syntax in it takes effect, which the control-character
// test needs for its printf. Runs that need a window build their command from kXvfb instead and
// are left out when xvfb-run is absent.
ShellRun Starboard(const std::string& arguments) {
    return Shell(std::string(STARBOARD_BINARY) + " " + arguments);
}

}  // namespace

TEST(CommandLine, HelpListsEveryOption) {
    ShellRun run = Starboard("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--headless", "--frames", "--seed", "--prefs", "--scene", "--screenshot", "--size", "--fps",
          "--mute", "--no-analytics", "--log-level", "--ads", "--level", "--autoplay", "--dev"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, BadOptionsSayWhatIsWrongAndExitWithTwo) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // Several cases sit just outside a limit: levels run from 1 to 30, so 0 and 31 fail, and
    // 540x8193 is one pixel too tall although its width is fine.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames lots", "--frames"},
        {"--frames -3", "--frames"},
        {"--size 540", "--size"},
        {"--fps -1", "--fps"},
        {"--log-level chatty", "--log-level"},
        {"--seed -1", "--seed"},
        {"--level 0", "--level"},
        {"--level 31", "--level"},
        {"--level ten", "--level"},
        {"--ads maybe", "--ads"},
        // A window larger than any screen would only ask for gigabytes of frame buffers.
        {"--size 99999x99999", "at most 8192x8192"},
        {"--size 540x8193", "at most 8192x8192"},
        {"--scene nowhere", "nowhere"},
    };
    for (const Case& c : cases) {
        // Headless, so a case accepted by mistake opens no window.
        ShellRun run = Starboard(std::string("--headless ") + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST(CommandLine, HeadlessRunsTheGivenFramesAndExits) {
    ShellRun run = Starboard("--headless --frames 30 --seed 5");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Loaded scene \"mainmenu\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Ran 30 headless frames"), std::string::npos) << run.output;
}

TEST(CommandLine, ADamagedSaveIsMovedAsideAndTheGameStartsFresh) {
    TempDir dir;
    fs::path prefs = dir / "prefs.sqlite3";
    {
        // The stream closes with this block, so the bytes are on disk before the game opens the
        // file.
        std::ofstream garbage(prefs, std::ios::binary);
        garbage << "this is not a database, it is a shopping list";
    }
    ShellRun run = Starboard("--headless --frames 5 --prefs " + prefs.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(".corrupt"), std::string::npos) << run.output;
    fs::path aside = prefs;
    // `+=` extends the file name itself, giving prefs.sqlite3.corrupt in the same folder; `/`
    // would name a child of the save.
    aside += ".corrupt";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream kept(aside);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // The bytes must come through unchanged: the save is set aside, not rewritten or emptied.
    EXPECT_EQ(text, "this is not a database, it is a shopping list");
}

TEST(CommandLine, TheLargestWindowIsAccepted) {
    // The limit is inclusive: 8192 passes on both sides, where 8193 is refused above.
    ShellRun run = Starboard("--headless --frames 1 --size 8192x8192");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A value is printed as typed but for its control characters, which could clear the terminal or make a
// line of their own that looks like the game's.
TEST(CommandLine, ControlCharactersInAValueArePrintedEscaped) {
    struct Case {
        const char* option;
        const char* value;  // for printf in the shell
        const char* printed;
    };
    // The doubled backslashes leave the escapes for the shell's printf to turn into real bytes,
    // while `printed` holds the visible text expected back. In "\\0339" printf takes at most three
    // octal digits, so it yields ESC followed by a 9, and the game must show \x1b9.
    const Case cases[] = {
        {"--log-level", "\\033[2J", "\\x1b[2J"},
        {"--size", "9x9\\nRan 60 headless frames", "9x9\\nRan 60 headless frames"},
        {"--scene", "a\\tb\\rc\\001", "a\\tb\\rc\\x01"},
        {"--frames", "\\0339", "\\x1b9"},
    };
    for (const Case& c : cases) {
        // The single quotes keep the backslashes for printf; the double quotes keep its result one
        // argument despite spaces and newlines. $(...) drops trailing newlines, so a control
        // character under test must not be a newline at the end of a value.
        ShellRun run = Starboard(std::string("--headless ") + c.option + " \"$(printf '" + c.value + "')\"");
        EXPECT_EQ(run.exitCode, 2) << c.option << ": " << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.option << ": " << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << c.option << ": " << run.output;
        EXPECT_EQ(run.output.find('\r'), std::string::npos) << c.option << ": " << run.output;
        // The words "Ran 60" do appear, after an escaped \n; only a real line break before them
        // would pass for the game's own report.
        EXPECT_EQ(run.output.find("\nRan 60"), std::string::npos) << c.option << ": " << run.output;
    }
}

TEST(CommandLine, TheBattleSettingsAndTheAdvertisingModeReachTheGame) {
    struct Case {
        const char* arguments;
        const char* settings;
    };
    // The closing newline in each expected line matters: "ads=local\n" also proves that no
    // autoplay or level follows when none was given.
    const Case cases[] = {
        {"", "Settings: ads=local\n"},
        {"--level 12 --autoplay --ads fail", "Settings: ads=fail autoplay=1 level=12\n"},
        {"--level 30 --ads off", "Settings: ads=off level=30\n"},
    };
    for (const Case& c : cases) {
        ShellRun run = Starboard(std::string("--headless --frames 1 --log-level debug ") + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.settings), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// The development keys reach the game from --dev alone; a player's run, a demo or a test run has none.
TEST(CommandLine, TheDevelopmentKeysAreOnOnlyWithDev) {
    struct Case {
        const char* arguments;
        bool keys;
    };
    const Case cases[] = {
        {"", false},
        {"--scene gamescene --level 1 --autoplay", false},
        {"--dev", true},
        {"--scene gamescene --level 3 --dev", true},
    };
    for (const Case& c : cases) {
        ShellRun run = Starboard(std::string("--headless --frames 1 ") + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.output;
        // Comparing the search result with `keys` checks both directions: the line must appear
        // with --dev and must be absent without it.
        EXPECT_EQ(run.output.find("Development keys on (--dev)") != std::string::npos, c.keys)
            << c.arguments << ": " << run.output;
    }
}

TEST(CommandLine, ASceneOpenedDirectlyHasTheStartUpPrelude) {
    // The advertising service is started in both; the prelude's audio handler is the one the menu finds.
    for (const char* scene : {"", "--scene startup", "--scene mainmenu"}) {
        // The empty entry is a run with no --scene at all, held to the same checks as the two that
        // name one.
        ShellRun run = Starboard(std::string("--headless --frames 3 ") + scene);
        EXPECT_EQ(run.exitCode, 0) << scene << ": " << run.output;
        EXPECT_NE(run.output.find("AdMob Initialised"), std::string::npos) << scene << ": " << run.output;
        EXPECT_EQ(run.output.find("No \"AudioHandler\""), std::string::npos) << scene << ": " << run.output;
        EXPECT_EQ(run.output.find("AudioHandler found no"), std::string::npos) << scene << ": " << run.output;
    }
}

TEST(CommandLine, OnlyARunThatPlaysSoundSynthesisesIt) {
    struct Case {
        std::string output;
        bool synthesises;
    };
    // This headless case is always checked; the two windowed ones join it only where xvfb-run is
    // installed.
    std::vector<Case> cases = {{Starboard("--headless --frames 3 --log-level debug").output, false}};
    if (HaveXvfb()) {
        cases.push_back({Shell(kXvfb + Game("--frames 3 --log-level debug")).output, false});  // --mute
        // Passing false leaves out the --mute of the case before, so this run plays sound; SDL's
        // dummy audio driver lets it do so without a sound device.
        cases.push_back(
            {Shell("env SDL_AUDIODRIVER=dummy " + kXvfb + Game("--frames 3 --log-level debug", false)).output,
             true});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.output.find("Synthesising the game's sounds") != std::string::npos, c.synthesises)
            << c.output;
        // A run that died early would also print no synthesising line, so reaching the menu is
        // what gives the negative cases their meaning.
        EXPECT_NE(c.output.find("Loaded scene \"mainmenu\""), std::string::npos) << c.output;
    }
}

TEST(CommandLine, ABattlePickedByLevelNeverTouchesThePlayersProfile) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The player's own preference folder, moved to a temporary one for the test.
    TempDir dir;
    fs::path home = dir / "home";
    fs::path profile = home / "Starboard" / "Starboard" / "prefs.sqlite3";
    auto run = [&](const std::string& arguments) {
        // XDG_DATA_HOME moves the profile folder for this process alone. Leak detection is turned
        // off so that an AddressSanitizer build does not fail the exit code check over leaks
        // reported at exit.
        return Shell(kXvfb + "env XDG_DATA_HOME=" + home.string() + " ASAN_OPTIONS=detect_leaks=0 " +
                     STARBOARD_BINARY + " --mute --no-analytics --frames 3 " + arguments);
    };
    // The battle has to run first: the player's run creates the profile, after which its absence
    // could no longer be shown.
    ShellRun battle = run("--level 4");
    EXPECT_EQ(battle.exitCode, 0) << battle.output;
    EXPECT_FALSE(fs::exists(profile));
    // The counterpart that proves `profile` is the right path; with a wrong one the check above
    // would pass whatever the battle wrote.
    ShellRun player = run("");
    EXPECT_EQ(player.exitCode, 0) << player.output;
    EXPECT_TRUE(fs::exists(profile)) << "a player's run keeps its profile there";
}

TEST(CommandLine, AnEmptyOrRelativeDataHomeKeepsTheSaveInTheHomeFolder) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* dataHome : {"", "relative"}) {
        SCOPED_TRACE(dataHome);
        TempDir dir;
        // A fresh home for each value, so a save left by the first run cannot satisfy the check
        // for the second.
        const fs::path home = dir / "home";
        // Started in `dir`, where a relative data folder would land.
        ShellRun run = Shell("cd " + dir.path().string() + " && " + kXvfb + "env XDG_DATA_HOME=" + dataHome +
                             " HOME=" + home.string() + " ASAN_OPTIONS=detect_leaks=0 " + STARBOARD_BINARY +
                             " --mute --no-analytics --frames 3");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(fs::exists(home / ".local/share/Starboard/Starboard/prefs.sqlite3")) << run.output;
        EXPECT_FALSE(fs::exists(dir / "relative")) << "the save went where the game was started";
    }
}
