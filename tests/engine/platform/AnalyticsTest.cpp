#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Analytics.hpp"

namespace fs = std::filesystem;

TEST(Analytics, ALocalServiceAppendsOneSessionStartLinePerSession) {
    fs::path dir = fs::temp_directory_path() / ("starboard-analytics-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "analytics.jsonl";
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
    fs::remove_all(dir);
}

TEST(Analytics, EventTextIsEscaped) {
    EXPECT_EQ(engine::SessionStartEvent("t", "1\"2"), R"({"event":"session_start","time":"t","version":"1\"2"})");
}
