#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Analytics.hpp"

#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string.
std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void RecordOneSession(const fs::path& file) {
    engine::LocalAnalytics analytics(file, "1.2.3");
    analytics.Initialize();
    analytics.StartDataCollection();
    analytics.Flush();
}

}  // namespace

TEST(Analytics, ALocalServiceAppendsOneSessionStartLinePerSession) {
    testing_support::TempDir dir;
    fs::path file = dir / "analytics.jsonl";
    // A new object each time on the same path, so the second session has to append rather than
    // overwrite.
    for (int session = 0; session < 2; ++session) {
        engine::LocalAnalytics analytics(file, "1.2.3");
        analytics.StartDataCollection();  // before Initialize: nothing
        analytics.Initialize();
        analytics.StartDataCollection();
        analytics.Flush();
    }
    std::ifstream in(file);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        EXPECT_NE(line.find(R"("event":"session_start")"), std::string::npos) << line;
        EXPECT_NE(line.find(R"("version":"1.2.3")"), std::string::npos) << line;
        EXPECT_NE(line.find(R"("time":"20)"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 2);
}

// Only a regular file of that name, and its only name, takes the line: a link (soft or hard) could reach any
// of the player's files, and a FIFO would hold the write (and with it the game's exit) until something read
// it.
TEST(Analytics, NothingIsWrittenThroughALinkOrIntoAFifo) {
    struct Case {
        const char* name;
        // Puts something at `file` in `dir`; returns the path that must stay as it was, if any.
        std::function<fs::path(const fs::path& dir, const fs::path& file)> make;
    };
    const Case cases[] = {
        {"link to a file",
         [](const fs::path& dir, const fs::path& file) {
             std::ofstream(dir / "notes.txt") << "mine\n";
             fs::create_symlink(dir / "notes.txt", file);
             return dir / "notes.txt";
         }},
        // A second name of a file of the player's: the line would land in that file.
        {"hard link to a file",
         [](const fs::path& dir, const fs::path& file) {
             std::ofstream(dir / "notes.txt") << "mine\n";
             fs::create_hard_link(dir / "notes.txt", file);
             return dir / "notes.txt";
         }},
        {"dangling link",
         [](const fs::path& dir, const fs::path& file) {
             fs::create_symlink(dir / "created.txt", file);
             return dir / "created.txt";
         }},
        {"FIFO nobody reads",
         [](const fs::path&, const fs::path& file) {
             EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
             return fs::path();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path file = dir / "analytics.jsonl";
        const fs::path kept = c.make(dir.path(), file);
        const bool existed = !kept.empty() && fs::exists(kept);
        const std::string before = existed ? Contents(kept) : "";
        RecordOneSession(file);  // a FIFO would hang here
        if (!kept.empty()) {
            EXPECT_EQ(fs::exists(kept), existed);
            if (existed) {
                EXPECT_EQ(Contents(kept), before);
            }
        }
    }
}

TEST(Analytics, AFifoBeingReadGetsNoLine) {
    testing_support::TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Opened without O_NONBLOCK, this would wait for a writer. With a reader present, even a
    // non-blocking open for writing succeeds, so the service cannot rely on that open failing.
    const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RecordOneSession(file);
    char buffer[256];
    // read gives 0 when no writer has the FIFO open and -1 when one does but has sent nothing;
    // both mean that no line arrived.
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "a line went into the FIFO";
    ::close(reader);
}

TEST(Analytics, EventTextIsEscaped) {
    // The quote in the version must come out with a backslash, or it would end the JSON string
    // early.
    EXPECT_EQ(engine::SessionStartEvent("t", "1\"2"),
              R"({"event":"session_start","time":"t","version":"1\"2"})");
}
