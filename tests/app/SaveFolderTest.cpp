#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/GameRun.hpp"
#include "tests/support/TempDir.hpp"

#include "app/SaveFolder.hpp"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// The base-directory rules: XDG_DATA_HOME counts only as an absolute path.
TEST(SaveFolder, AnEmptyOrRelativeDataHomeFallsBackToTheDefault) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    };
    // With no absolute base on either side, as in the last two rows, the result is an empty path.
    const Case cases[] = {
        {"/data", "/home/pat", "/data/Starboard/Starboard"},
        {nullptr, "/home/pat", "/home/pat/.local/share/Starboard/Starboard"},
        {"", "/home/pat", "/home/pat/.local/share/Starboard/Starboard"},
        {"relative/data", "/home/pat", "/home/pat/.local/share/Starboard/Starboard"},
        {"", "", ""},
        {"relative", "also-relative", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        EXPECT_EQ(app::SaveFolder(c.xdgDataHome, c.home).string(), c.folder);
    }
}

// The player's folder is made, private to them; one that cannot be made is still named, with the reason,
// so the game can say that progress is not kept. A folder under a regular file cannot be made by anyone,
// root included.
TEST(SaveFolder, AFolderThatCannotBeMadeIsNamedWithItsProblem) {
    testing_support::TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    struct Case {
        const char* name;
        fs::path dataHome;
        bool made;
    };
    const Case cases[] = {
        {"a data folder the player may write", dir / "data", true},
        {"a data folder under a regular file", dir / "file" / "data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome.string());
        std::string problem = "unchanged";
        const fs::path folder = app::PlayerSaveFolder(problem);
        EXPECT_EQ(folder, c.dataHome / "Starboard" / "Starboard");
        EXPECT_EQ(fs::is_directory(folder), c.made);
        if (c.made) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        } else {
            EXPECT_EQ(problem, "the save folder cannot be made");
        }
    }
}

// The game started where its save folder cannot be made plays from memory and says so on the menu's
// warning line. Unmended, it said nothing and the progress was gone at exit.
TEST(SaveFolder, TheMenuTellsThatTheSaveFolderCannotBeMade) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "needs Xvfb";
    testing_support::TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    const std::string unmakeable = (dir / "file" / "data").string();
    testing_support::ShellRun run = testing_support::Shell(
        testing_support::kXvfb + "env ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + unmakeable +
        " HOME=" + unmakeable + " " + STARBOARD_BINARY +
        " --mute --no-analytics --scene mainmenu --frames 30 --size 360x640");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Progress cannot be saved: the save folder cannot be made"), std::string::npos)
        << run.output;
}
