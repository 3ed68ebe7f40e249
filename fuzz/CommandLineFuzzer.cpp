// libFuzzer target: the game's command line. The input is the arguments, separated by NUL bytes, and
// the same bytes are read again as a page's query. Any command line or query must be read without a
// crash, and what it gives must hold: options within their limits (from a page, none of the desktop's
// own), or a message free of raw control characters.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.hpp"

namespace {

// More arguments than anyone types; keeps one input from taking seconds.
constexpr size_t kMostArguments = 64;

bool PrintsSafely(const std::string& text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) return false;
    }
    return true;
}

void CheckOutcome(const app::CommandLine& result) {
    if (result.options) {
        const app::Options& o = *result.options;
        if (result.exitCode != 0 || !result.error.empty()) std::abort();
        if (o.width > app::kMaxWindowSide || o.height > app::kMaxWindowSide) std::abort();
        if ((o.frames && *o.frames < 0) || o.fps < 0 || (o.level && (*o.level < 1 || *o.level > 30)))
            std::abort();
    } else {
        if (result.exitCode != 0 && result.exitCode != app::kUsageError) std::abort();
        if (result.exitCode == app::kUsageError && result.error.empty()) std::abort();
        if (!PrintsSafely(result.error)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"starboard"};
    std::string current;
    for (size_t i = 0; i < size && arguments.size() <= kMostArguments; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty() && arguments.size() <= kMostArguments) arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    CheckOutcome(app::ParseCommandLine(int(argv.size()), argv.data()));

    const app::CommandLine page =
        app::ParsePageParameters(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckOutcome(page);
    if (page.options) {
        const app::Options& o = *page.options;
        const app::Options defaults;
        if (o.headless || o.frames || !o.prefs.empty() || !o.screenshot.empty() || o.size != defaults.size ||
            o.fps != defaults.fps || o.noAnalytics || o.fixedStep)
            std::abort();
    }
    if (!page.output.empty()) std::abort();
    return 0;
}
