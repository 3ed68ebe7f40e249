// The command line read in-process, as the game, the fuzzer and other front ends read it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.hpp"

namespace {

// Feeds arguments to the parser without starting the game. Both ways in, ParseCommandLine here and
// ParsePageParameters for a browser's query, return the same CommandLine: `options` is set when
// there is a game to run, and otherwise empty, with the exit code and the text for standard output
// or standard error beside it. The tests check that split, the accepted limits and the wording of
// the errors.
app::CommandLine Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "starboard");
    std::vector<const char*> argv;
    // The program name must be inserted before these pointers are taken, since an insertion can
    // move the strings. They stay valid through the parse because `arguments` lives until the
    // return.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return app::ParseCommandLine(int(argv.size()), argv.data());
}

}  // namespace

TEST(Options, AGoodCommandLineGivesTheOptionsToRunWith) {
    const app::CommandLine plain = Parse({});
    // An assertion that stops the test, because the lines below dereference `options`.
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->width, 540);
    EXPECT_EQ(plain.options->height, 960);
    EXPECT_FALSE(plain.options->dev) << "a player's run has no development keys";
    EXPECT_EQ(plain.output + plain.error, "");

    // Values at the edge of what is allowed: 0 frames, 0 fps, a width of 8192 and level 30 must
    // all be accepted, next to a height as small as 10.
    const app::CommandLine full =
        Parse({"--headless", "--frames", "0", "--seed", "7", "--size", "8192x10", "--fps", "0", "--level",
               "30", "--autoplay", "--ads", "off", "--dev"});
    ASSERT_TRUE(full.options) << full.error;
    const app::Options& o = *full.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.dev);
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
    // Empty `options` alone does not mean failure: help leaves them empty too, and only the exit
    // code tells it from a usage error.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--report-frame-time"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--dev"), std::string::npos) << help.output;
    EXPECT_EQ(help.error, "");
}

TEST(Options, AUsageErrorSaysWhatIsWrongOnStandardError) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // The expected text is searched for within the error, so some cases give a whole line and
    // others only the escaped fragment. "-1" after --frames must be read as its value and not as
    // another option.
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
    // Newline, tab and return get their short names, other control characters \x and two hex
    // digits. The é is two bytes above 0x7f, which a test on signed char would take for control
    // characters; they must pass through untouched.
    EXPECT_EQ(app::EscapeControlCharacters("a\n\t\r\x1b[2J\x01\x7f ok é"),
              "a\\n\\t\\r\\x1b[2J\\x01\\x7f ok é");
}

TEST(Options, APageQueryGivesTheOptionsToRunWith) {
    // What a page can set, with the desktop's defaults.
    struct Expected {
        // These defaults let each case name only the fields its query changes.
        std::string scene = "";
        std::optional<int> level = std::nullopt;
        std::optional<uint32_t> seed = std::nullopt;
        std::string ads = "local";
        std::string logLevel = "info";
        bool autoplay = false;
        bool mute = false;
    };
    struct Case {
        const char* query;
        Expected expected;
    };
    // The leading '?' is optional and a bare name switches a flag on. %73 is 's' and %6D is 'm',
    // so the second query reads scene=gamescene and mute=1. When a name is repeated the last one
    // counts: autoplay=1 and then autoplay=false leaves it off.
    const Case cases[] = {
        {"", {}},
        {"?scene=gamescene&level=1&autoplay&seed=3&ads=fail",
         {.scene = "gamescene", .level = 1, .seed = 3, .ads = "fail", .autoplay = true}},
        // Escapes in names too, and empty pieces skipped.
        {"&scene=game%73cene&log-level=warn&%6Dute=1&&",
         {.scene = "gamescene", .logLevel = "warn", .mute = true}},
        // '&' and '=' decoded from a value stay in it.
        {"scene=a+b%26c%3Dd", {.scene = "a b&c=d"}},
        {"mute=true&autoplay=1&autoplay=false", {.mute = true}},
        // A value that looks like an option stays a value.
        {"scene=--headless&seed=0", {.scene = "--headless", .seed = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const app::CommandLine result = app::ParsePageParameters(c.query);
        ASSERT_TRUE(result.options) << result.error;
        const app::Options& o = *result.options;
        const Expected& e = c.expected;
        EXPECT_EQ(o.scene, e.scene);
        // Compared as optionals, so an unset level or seed differs from one set to 0.
        EXPECT_EQ(o.level, e.level);
        EXPECT_EQ(o.seed, e.seed);
        EXPECT_EQ(o.ads, e.ads);
        EXPECT_EQ(o.logLevel, e.logLevel);
        EXPECT_EQ(o.autoplay, e.autoplay);
        EXPECT_EQ(o.mute, e.mute);
        // Guards the scene=--headless case above: its text must not reach the parser as an option
        // of its own.
        EXPECT_FALSE(o.headless);
        EXPECT_EQ(o.size, app::Options{}.size);
    }
}

TEST(Options, ABadPageQueryIsAUsageErrorNamingTheParameter) {
    struct Case {
        const char* query;
        const char* error;
    };
    // Names are decoded before they are judged: d%65v becomes dev and is refused like the plain
    // spelling. Decoded text is escaped again when printed, so %0A shows up as \n within the
    // message.
    const Case cases[] = {
        {"level=31", "--level: Value 31 not in range 1 to 30\n"},
        {"scene=gamescene&ads=never", "--ads"},
        {"seed=x", "--seed"},
        {"ads=x%0Ay", "x\\ny"},
        {"mute=yes", "mute: expected 1, true, 0 or false, not 'yes'\n"},
        {"size=100x100", "size: not available in a browser\n"},
        {"headless", "headless: not available in a browser\n"},
        {"fps=30", "fps: not available in a browser\n"},
        // A shared address must never hand a player the keys that end a battle.
        {"dev", "dev: not available in a browser\n"},
        {"scene=gamescene&d%65v=1", "dev: not available in a browser\n"},
        {"x=1", "unknown page parameter 'x'\n"},
        {"sc%0Aene=1", "unknown page parameter 'sc\\nene'\n"},
        {"level=%4", "malformed escape '%4' in page parameter 'level=%4'"},
        {"sc%zzene=1", "malformed escape '%zz' in page parameter 'sc%zzene=1'"},
        {"scene=a%00b", "malformed escape '%00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const app::CommandLine result = app::ParsePageParameters(c.query);
        EXPECT_FALSE(result.options);
        EXPECT_EQ(result.exitCode, app::kUsageError);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // A page has no --help to run.
        EXPECT_EQ(result.error.find("--help"), std::string::npos) << result.error;
    }
}

TEST(Options, AMalformedEscapeInAPageQuerySaysWhatIsWrongWithIt) {
    struct Case {
        const char* query;
        const char* error;
    };
    // The first bad character is the one named: 'z' in %zz, but 'g' in %4g because the 4 is valid.
    // The literal with \x01 is split in two since C++ would otherwise read the following 1 as part
    // of the same hex escape.
    const Case cases[] = {
        {"level=%4",
         "malformed escape '%4' in page parameter 'level=%4' (cut short: % takes two hex digits)\n"},
        {"scene=a%",
         "malformed escape '%' in page parameter 'scene=a%' (cut short: % takes two hex digits)\n"},
        {"sc%zzene=1", "malformed escape '%zz' in page parameter 'sc%zzene=1' ('z' is not a hex digit)\n"},
        {"scene=%4g", "malformed escape '%4g' in page parameter 'scene=%4g' ('g' is not a hex digit)\n"},
        {"scene=%\x01"
         "1",
         "malformed escape '%\\x011' in page parameter 'scene=%\\x011' ('\\x01' is not a hex digit)\n"},
        {"scene=a%00b",
         "malformed escape '%00' in page parameter 'scene=a%00b' (%00 is a NUL character, which no option's "
         "value can hold)\n"},
        // The name's fault is told, not the value's.
        {"%zz=%4", "malformed escape '%zz' in page parameter '%zz=%4' ('z' is not a hex digit)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const app::CommandLine result = app::ParsePageParameters(c.query);
        EXPECT_FALSE(result.options);
        EXPECT_EQ(result.exitCode, app::kUsageError);
        // Compared whole, unlike the fragments searched for above, so a change of wording or of
        // the final newline has to be made here too.
        EXPECT_EQ(result.error, c.error);
    }
}
