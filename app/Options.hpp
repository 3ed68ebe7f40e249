#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What the command line asks of a run. The game, the option fuzzer and any other front end read it
// through ParseCommandLine.
struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<uint32_t> seed;
    std::string prefs;
    std::string scene;
    std::string screenshot;
    std::string size = "540x960";
    int fps = 60;
    bool mute = false;
    bool noAnalytics = false;
    bool reportFrameTime = false;
    bool fixedStep = false;
    std::string logLevel = "info";
    std::string ads = "local";
    std::optional<int> level;
    bool autoplay = false;
    // The battle's development keys (q, 1, 2, S): a desktop developer's run only, never a page's.
    bool dev = false;
    // --size read as numbers.
    int width = 540;
    int height = 960;
};

// The exit code of a command line the game cannot run with (an unknown scene counts as one).
inline constexpr int kUsageError = 2;
// The widest and tallest window --size takes: a screen of four 4K panels side by side. A larger one
// only asks for gigabytes of frame buffers.
inline constexpr int kMaxWindowSide = 8192;

// The outcome of reading a command line: options to run with, or the exit code and text of a run that
// ends at once (--help, or a usage error).
struct CommandLine {
    // Set when the game should run.
    std::optional<Options> options;
    int exitCode = 0;
    // For standard output (the help text).
    std::string output;
    // For standard error (what is wrong and how to get help); option values in it are escaped.
    std::string error;
};

// Reads argv (argv[0] is the program) into Options; prints nothing and exits nothing.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Reads a page address's query (with or without the leading '?', e.g.
// "?scene=gamescene&level=1&autoplay&seed=3&ads=fail") into Options through ParseCommandLine; the browser
// build calls it once at start-up in place of reading argv. Each `name=value` becomes `--name=value`, so
// values are checked and worded as on the desktop. Names and values are percent-decoded, with '+' a space;
// empty pieces (`&&`) are skipped. The page takes scene, level, seed, ads and log-level, and the flags
// autoplay and mute (bare, `=1`, `=true` or empty: on; `=0` or `=false`: off; the last one given wins).
// Desktop options (size, headless, fps, dev, ...), unknown names and malformed escapes are usage errors;
// a malformed escape's error says what was wrong with it (cut short, not hex, or %00).
CommandLine ParsePageParameters(std::string_view query);

// `text` with each control character written as an escape (\n, \t, \r, \xNN), so a value the user typed
// cannot move the cursor, clear the terminal or fake a line of its own in a message.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace app
