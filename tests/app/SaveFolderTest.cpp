/*
 * Feeds pairs of data home and home values to app::SaveFolder and compares the path it returns, as
 * a string, with the expected folder.
 */
#include <gtest/gtest.h>

#include "app/SaveFolder.hpp"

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
