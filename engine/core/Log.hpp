#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace engine {

// The game's diagnostic log, on spdlog. Info lines are the game's own messages; per-scan traces go to
// debug and stay hidden unless the level is lowered (--log-level debug).
spdlog::logger& Logger();

// Sets the level by name ("trace", "debug", "info", "warn", "error", "off"); false for an unknown name.
bool SetLogLevel(const std::string& level);

// Writes one info line.
template <typename... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
    Logger().info(format, std::forward<Args>(args)...);
}

// Writes one debug line (hidden by default).
template <typename... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    Logger().debug(format, std::forward<Args>(args)...);
}

// Writes one warning line.
template <typename... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    Logger().warn(format, std::forward<Args>(args)...);
}

// Writes one error line.
template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    Logger().error(format, std::forward<Args>(args)...);
}

// Records every line written while it lives (tests read them back). Captures nest; the console keeps
// printing at its own level.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The message texts captured so far, oldest first.
    std::vector<std::string> lines() const;
    // How many captured lines contain the given text.
    int count(const std::string& text) const;
    // Whether some captured line contains the given text.
    bool contains(const std::string& text) const { return count(text) > 0; }

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
