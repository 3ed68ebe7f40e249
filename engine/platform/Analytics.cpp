#include "engine/platform/Analytics.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Background.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

std::string NowIso() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", int(c));
        } else {
            out += c;
        }
    }
    return out;
}

// Appends `line` to `file` when it is a regular file of its own (or can be made one): never through a
// link, soft or hard (a second name of a file is any file of the player's the game may write), and never
// into a FIFO or a device, where the open or the write could wait for ever and hold up the exit.
void AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogWarning("Analytics: could not write to {}: {}", file.string(), std::strerror(errno));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        LogWarning("Analytics: {} is not a regular file; nothing written", file.string());
    } else if (info.st_nlink != 1) {
        LogWarning("Analytics: {} is also another file's name ({} links); nothing written", file.string(),
                   info.st_nlink);
    } else if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) {
        LogWarning("Analytics: could not write to {}: {}", file.string(), std::strerror(errno));
    }
    ::close(fd);
}

}  // namespace

std::string SessionStartEvent(const std::string& isoTime, const std::string& version) {
    return fmt::format(R"({{"event":"session_start","time":"{}","version":"{}"}})", JsonEscape(isoTime),
                       JsonEscape(version));
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file, std::string version)
    : file_(std::move(file)), version_(std::move(version)) {}

LocalAnalytics::~LocalAnalytics() { Flush(); }

void LocalAnalytics::Initialize() { initialised_ = true; }

void LocalAnalytics::StartDataCollection() {
    if (!initialised_ || file_.empty()) return;
    Flush();
    std::string line = SessionStartEvent(NowIso(), version_) + "\n";
    if constexpr (kHasThreads) {
        pending_ = std::async(std::launch::async, [file = file_, line] { AppendLine(file, line); });
    } else {
        // One short line, written at once where there is no thread to write it.
        AppendLine(file_, line);
    }
}

void LocalAnalytics::Flush() {
    if (pending_.valid()) pending_.wait();
}

}  // namespace engine
