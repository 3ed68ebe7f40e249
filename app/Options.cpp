/*
 * Turns an argument list, or the query of a page address, into checked options, or into the exit
 * code and text of a run that must not start. Both routes meet in ParseArguments, where CLI11
 * handles the syntax and the simple value checks, and hand-written checks on frames, fps and size
 * follow. The page route comes before that: it splits and decodes the query, filters the names
 * through kPageParameters and rebuilds the rest as "--name=value" arguments. The first problem
 * found ends the reading, and its message travels back in the returned CommandLine, since nothing
 * is printed here.
 */
#include "app/Options.hpp"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>

namespace app {

namespace {

// Leaves `options` unset, which is how callers tell that the game must not run. The message goes
// in as given, so callers escape user text before passing it.
CommandLine UsageError(std::string message) {
    CommandLine result;
    result.exitCode = kUsageError;
    result.error = std::move(message) + "\n";
    return result;
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would compare below
        // 0x20. As unsigned they are 0x80 or more and pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Backslash, x, two hex digits and the terminating NUL: byte 0x1b becomes \x1b.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// `offerHelp`: end a usage error with how to get the help text (a page has no --help to run).
CommandLine ParseArguments(int argc, const char* const* argv, bool offerHelp) {
    // CLI11 keeps references to these fields and writes through them during parse, so `options`
    // has to outlive the use of `app`.
    Options options;
    CLI::App app{"Starboard: a match-3 space battle"};
    app.add_flag("--headless", options.headless, "Run without a window or sound (tests and tools)");
    // An optional stays empty unless the option is given, so the code that runs the game can
    // choose its own default.
    app.add_option("--frames", options.frames, "Stop after N frames (headless: 60 by default)");
    app.add_option("--seed", options.seed, "Seed of the random numbers");
    app.add_option("--prefs", options.prefs, "Preference file to use instead of the player's own");
    app.add_option("--scene", options.scene, "Scene to open instead of the start-up scene");
    app.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame (--frames, 60 by default) to PATH and exit");
    // Bound as text here; width and height are filled from it after the parse.
    app.add_option("--size", options.size, "Window size WxH (default 540x960)");
    app.add_option("--fps", options.fps, "Frame rate cap when vsync does not pace (0: unpaced)");
    app.add_flag("--mute", options.mute, "No sound");
    app.add_flag("--no-analytics", options.noAnalytics, "Do not record the session-start event");
    app.add_flag(
        "--fixed-step", options.fixedStep,
        "Advance a 60th of a second of game time per frame, as headless runs do (repeatable screenshots)");
    app.add_flag("--report-frame-time", options.reportFrameTime,
                 "Print the mean frame time (work per frame, without pacing) at exit");
    app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    app.add_option("--ads", options.ads,
                   "Rewarded ads: local (a card inside the game), fail (none load) or off")
        ->check(CLI::IsMember({"local", "fail", "off"}));
    app.add_option("--level", options.level,
                   "With --scene gamescene: the battle's level number, 1 to 30 (keeps preferences in memory "
                   "unless --prefs is given)")
        ->check(CLI::Range(1, 30));
    app.add_flag("--autoplay", options.autoplay, "With --scene gamescene: the ship plays itself (a demo)");
    app.add_flag("--dev", options.dev,
                 "Development keys in battle: q destroys the ship, 1 and 2 charge the weapon slots (1 held "
                 "also clears a tile), S held chips the board's plate");
    // CLI11's own wording, with whatever the user typed made safe to print.
    app.failure_message([offerHelp](const CLI::App* parser, const CLI::Error& e) {
        // The newline is added after escaping, so it stays a real line end while one typed inside
        // a value shows as \n.
        std::string text = EscapeControlCharacters(e.what()) + "\n";
        if (offerHelp && parser->get_help_ptr() != nullptr)
            text += "Run with " + parser->get_help_ptr()->get_name() + " for more information.\n";
        return text;
    });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        CommandLine result;
        // For help, exit writes the text to `out` and returns 0. For other parse errors it writes
        // the failure message set above to `err` and returns CLI11's own code, which is replaced
        // below.
        result.exitCode = app.exit(e, out, err);
        // Help is the only request that ends the run well; every other stop is a usage error.
        if (result.exitCode != 0) result.exitCode = kUsageError;
        result.output = out.str();
        result.error = err.str();
        return result;
    }
    // Zero is accepted: a headless run then steps no frames.
    if (options.frames && *options.frames < 0)
        return UsageError("--frames: expected a count of 0 or more, not " + std::to_string(*options.frames));
    if (options.fps < 0)
        return UsageError("--fps: expected 0 (unpaced) or a rate, not " + std::to_string(options.fps));

    std::smatch size;
    // The whole text must match, so "540x960 " with a trailing space is refused. At most five
    // digits a side keeps the numbers at 99999 or less, which std::stoi can convert without
    // overflow.
    if (!std::regex_match(options.size, size, std::regex(R"((\d{2,5})x(\d{2,5}))")))
        return UsageError("--size: expected WxH, such as 540x960, not '" +
                          EscapeControlCharacters(options.size) + "'");
    options.width = std::stoi(size[1]);
    options.height = std::stoi(size[2]);
    // The pattern alone would let 9000x500 through. The size needs no escaping in this message,
    // because by now it holds only digits and an x.
    if (options.width > kMaxWindowSide || options.height > kMaxWindowSide) {
        return UsageError("--size: at most " + std::to_string(kMaxWindowSide) + "x" +
                          std::to_string(kMaxWindowSide) + ", not '" + options.size + "'");
    }
    CommandLine result;
    // Moved last, once the checks have passed, so a CommandLine with options always holds a usable
    // width and height.
    result.options = std::move(options);
    return result;
}

// How a page may use a name it puts in its query.
enum class PageUse { Value, Flag, DesktopOnly };

struct PageParameter {
    // Compared with the decoded name from the query, so it is written without the leading dashes.
    std::string_view name;
    PageUse use;
};

// The desktop-only options need a terminal, a file system or a window the game sizes itself; in a
// browser the page paces the frames and decides on analytics. report-frame-time is for benchmarks: a
// page reports to its console as it goes. The development keys are refused outright: a page address is
// easily shared, and a player's stray "q" must never end their battle.
constexpr PageParameter kPageParameters[] = {
    {"scene", PageUse::Value},
    {"level", PageUse::Value},
    {"seed", PageUse::Value},
    {"ads", PageUse::Value},
    {"log-level", PageUse::Value},
    {"autoplay", PageUse::Flag},
    {"mute", PageUse::Flag},
    {"report-frame-time", PageUse::Flag},
    {"size", PageUse::DesktopOnly},
    {"headless", PageUse::DesktopOnly},
    {"frames", PageUse::DesktopOnly},
    {"prefs", PageUse::DesktopOnly},
    {"screenshot", PageUse::DesktopOnly},
    {"fps", PageUse::DesktopOnly},
    {"no-analytics", PageUse::DesktopOnly},
    {"fixed-step", PageUse::DesktopOnly},
    {"help", PageUse::DesktopOnly},
    {"dev", PageUse::DesktopOnly},
};

// The value 0 to 15 of a hex digit in either case ('b' gives 1 + 10 = 11), or -1 for other
// characters.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A percent escape the game cannot decode: the escape as written and what is wrong with it.
struct BadEscape {
    // A view into the query text, valid only as long as that text is.
    std::string_view escape;
    std::string fault;
};

// `text` percent-decoded, with '+' a space; on a malformed escape (or %00, which no argument can hold),
// nothing, and `bad` says which escape and why.
std::optional<std::string> DecodeQueryText(std::string_view text, BadEscape& bad) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // substr stops at the end of the text, so "%4" at the end yields two characters and is
            // reported as cut short. Past that check, i + 1 and i + 2 are in range.
            bad.escape = text.substr(i, 3);
            if (bad.escape.size() < 3) {
                bad.fault = "cut short: % takes two hex digits";
                return std::nullopt;
            }
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) {
                // Names the first wrong digit: G for both "%G1" and "%1G".
                bad.fault = "'" + EscapeControlCharacters(text.substr(high < 0 ? i + 1 : i + 2, 1)) +
                            "' is not a hex digit";
                return std::nullopt;
            }
            // Neither digit is negative here, so the sum is zero only when both are.
            if (high + low == 0) {
                bad.fault = "%00 is a NUL character, which no option's value can hold";
                return std::nullopt;
            }
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            out += char(high * 16 + low);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        }
    }
    return out;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) { return ParseArguments(argc, argv, true); }

CommandLine ParsePageParameters(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    // Stands in for argv[0], which the parser takes as the program and not as an argument.
    std::vector<std::string> arguments{"starboard"};
    while (!query.empty()) {
        const std::string_view piece = query.substr(0, query.find('&'));
        // The last piece has no '&' after it; the minimum keeps the removal from running past the
        // end.
        query.remove_prefix(std::min(query.size(), piece.size() + 1));
        if (piece.empty()) continue;

        // Pieces are split before decoding, so %26 and %3D inside a value stay part of it. Only
        // the first '=' separates: "scene=a=b" has the value "a=b".
        const size_t equals = piece.find('=');
        BadEscape bad;
        const std::optional<std::string> name = DecodeQueryText(piece.substr(0, equals), bad);
        // After a bad name the value is not decoded, so `bad` still describes the name's escape.
        const std::optional<std::string> value = !name || equals == std::string_view::npos
                                                     ? std::optional<std::string>(std::string())
                                                     : DecodeQueryText(piece.substr(equals + 1), bad);
        if (!name || !value) {
            return UsageError("malformed escape '" + EscapeControlCharacters(bad.escape) +
                              "' in page parameter '" + EscapeControlCharacters(piece) + "' (" + bad.fault +
                              ")");
        }
        const auto known = std::find_if(std::begin(kPageParameters), std::end(kPageParameters),
                                        [&](const PageParameter& p) { return p.name == *name; });
        if (known == std::end(kPageParameters))
            return UsageError("unknown page parameter '" + EscapeControlCharacters(*name) + "'");
        // The name equals a table entry here, so it can be printed without escaping.
        if (known->use == PageUse::DesktopOnly) return UsageError(*name + ": not available in a browser");

        // One argument with '=' keeps a value that starts with '-' a value, never an option of its own.
        if (known->use == PageUse::Value) {
            // A bare name is passed on without a value, and CLI11 words the complaint.
            arguments.push_back("--" + *name + (equals == std::string_view::npos ? "" : "=" + *value));
        } else if (*value == "" || *value == "1" || *value == "true") {
            arguments.push_back("--" + *name + "=true");
        } else if (*value == "0" || *value == "false") {
            arguments.push_back("--" + *name + "=false");
        } else {
            return UsageError(*name + ": expected 1, true, 0 or false, not '" +
                              EscapeControlCharacters(*value) + "'");
        }
    }
    // Filled only once `arguments` is complete: adding a string could move the others and leave
    // these pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseArguments(int(argv.size()), argv.data(), false);
}

}  // namespace app
