/*
 * Writes a tiny picture into a fresh temporary folder and reads the files back, to pin down which
 * existing files a screenshot may replace. WriteNewPng picks a free name from the time and leaves
 * whatever holds a taken one, while WritePng replaces a plain file at the path it is given but
 * refuses a symbolic link. Both report failure through their result, an empty path or false, and
 * the error text is used only in failure messages.
 */
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Screenshot.hpp"

#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// 4 x 4 pixels at four bytes each, 64 bytes in all, matching the 4, 4 passed with it.
const std::vector<uint8_t> kPicture(4 * 4 * 4, 200);
// One second for every screenshot of a test, so the names do not depend on the clock.
constexpr std::time_t kWhen = 1'700'000'000;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Screenshot, ScreenshotsOfOneSecondEachGetAFileOfTheirOwn) {
    testing_support::TempDir dir;
    std::vector<fs::path> written;
    for (int i = 0; i < 3; ++i) {
        std::string error;
        written.push_back(engine::WriteNewPng(dir.path(), kWhen, 4, 4, kPicture, &error));
        ASSERT_FALSE(written.back().empty()) << error;
    }
    EXPECT_EQ(written[0].filename(), engine::TimestampedScreenshotName(kWhen));
    EXPECT_EQ(written[1].filename(), engine::TimestampedScreenshotName(kWhen, 2));
    EXPECT_EQ(written[2].filename(), engine::TimestampedScreenshotName(kWhen, 3));
    // A PNG file starts with the byte 0x89 and then these three letters, hence the offset of 1.
    for (const fs::path& path : written) EXPECT_EQ(Contents(path).substr(1, 3), "PNG") << path;
}

TEST(Screenshot, ANameTakenByAnythingIsLeftAlone) {
    struct Case {
        const char* name;
        bool link;  // else a file of the player's
    };
    for (const Case c : {Case{"a file", false}, Case{"a link to a file", true}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path first = dir / engine::TimestampedScreenshotName(kWhen);
        const fs::path mine = dir / "mine.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the screenshot is written.
        std::ofstream(c.link ? mine : first) << "mine";
        if (c.link) fs::create_symlink(mine, first);
        std::string error;
        const fs::path written = engine::WriteNewPng(dir.path(), kWhen, 4, 4, kPicture, &error);
        EXPECT_EQ(written.filename(), engine::TimestampedScreenshotName(kWhen, 2)) << error;
        // In the link case this reads the link's target, which would have changed had the write
        // followed the link.
        EXPECT_EQ(Contents(c.link ? mine : first), "mine");
    }
}

TEST(Screenshot, AGivenPathIsReplacedButNotWrittenThroughALink) {
    testing_support::TempDir dir;
    const fs::path mine = dir / "mine.txt";
    std::ofstream(mine) << "mine";
    fs::create_symlink(mine, dir / "shot.png");
    std::string error;
    EXPECT_FALSE(engine::WritePng(dir / "shot.png", 4, 4, kPicture, &error));
    EXPECT_EQ(Contents(mine), "mine");
    std::ofstream(dir / "old.png") << "old";
    ASSERT_TRUE(engine::WritePng(dir / "old.png", 4, 4, kPicture, &error)) << error;
    EXPECT_EQ(Contents(dir / "old.png").substr(1, 3), "PNG");
}
