// The game's command line, run as a player or a script would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/GameRun.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

ShellRun Starboard(const std::string& arguments) { return Shell(std::string(STARBOARD_BINARY) + " " + arguments); }

}  // namespace

TEST(CommandLine, HelpListsEveryOption) {
    ShellRun run = Starboard("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--prefs", "--scene", "--screenshot", "--size",
                               "--fps", "--mute", "--no-analytics", "--log-level"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, BadOptionsSayWhatIsWrongAndExitWithTwo) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames lots", "--frames"},
        {"--frames -3", "--frames"},
        {"--size 540", "--size"},
        {"--fps -1", "--fps"},
        {"--log-level chatty", "--log-level"},
        {"--seed -1", "--seed"},
    };
    for (const Case& c : cases) {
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
    fs::path dir = fs::path(testing::TempDir()) / ("starboard-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path prefs = dir / "prefs.sqlite3";
    {
        std::ofstream garbage(prefs, std::ios::binary);
        garbage << "this is not a database, it is a shopping list";
    }
    ShellRun run = Starboard("--headless --frames 5 --prefs " + prefs.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(".corrupt"), std::string::npos) << run.output;
    fs::path aside = prefs;
    aside += ".corrupt";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream kept(aside);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "this is not a database, it is a shopping list");
    fs::remove_all(dir);
}

TEST(CommandLine, AnUnknownSceneIsRefused) {
    ShellRun run = Starboard("--headless --frames 5 --scene nowhere");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("nowhere"), std::string::npos) << run.output;
}
