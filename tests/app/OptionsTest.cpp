// The command line read in-process, as the game, the fuzzer and other front ends read it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.hpp"

namespace {

app::CommandLine Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "starboard");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return app::ParseCommandLine(int(argv.size()), argv.data());
}

}  // namespace

TEST(Options, AGoodCommandLineGivesTheOptionsToRunWith) {
    const app::CommandLine plain = Parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->width, 540);
    EXPECT_EQ(plain.options->height, 960);
    EXPECT_EQ(plain.output + plain.error, "");

    const app::CommandLine full = Parse({"--headless", "--frames", "0", "--seed", "7", "--size", "8192x10",
                                         "--fps", "0", "--level", "30", "--autoplay", "--ads", "off"});
    ASSERT_TRUE(full.options) << full.error;
    const app::Options& o = *full.options;
    EXPECT_TRUE(o.headless && o.autoplay);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 8192);
    EXPECT_EQ(o.height, 10);
    EXPECT_EQ(o.level, 30);
    EXPECT_EQ(o.ads, "off");
}

TEST(Options, HelpIsPrintedAndEndsTheRunWell) {
    const app::CommandLine help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--report-frame-time"), std::string::npos) << help.output;
    EXPECT_EQ(help.error, "");
}

TEST(Options, AUsageErrorSaysWhatIsWrongOnStandardError) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--size", "8193x100"}, "--size: at most 8192x8192, not '8193x100'\n"},
        {{"--size", "big"}, "--size: expected WxH, such as 540x960, not 'big'\n"},
        {{"--frames", "-1"}, "--frames: expected a count of 0 or more, not -1\n"},
        {{"--ads", "x\ny"}, "x\\ny"},
        {{"--bogus\x1b[2J"}, "--bogus\\x1b[2J"},
        {{"--frames", "9\x7f"}, "9\\x7f"},
    };
    for (const Case& c : cases) {
        const app::CommandLine result = Parse(c.arguments);
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_FALSE(result.options);
        EXPECT_EQ(result.exitCode, app::kUsageError);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST(Options, ControlCharactersAreEscapedAndTheRestKept) {
    EXPECT_EQ(app::EscapeControlCharacters("a\n\t\r\x1b[2J\x01\x7f ok é"),
              "a\\n\\t\\r\\x1b[2J\\x01\\x7f ok é");
}
