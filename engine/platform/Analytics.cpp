#include "engine/platform/Analytics.hpp"

#include <chrono>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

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
    std::string line = SessionStartEvent(NowIso(), version_);
    pending_ = std::async(std::launch::async, [file = file_, line] {
        std::ofstream out(file, std::ios::app);
        if (out) out << line << '\n';
        if (!out) LogWarning("Analytics: could not write to {}", file.string());
    });
}

void LocalAnalytics::Flush() {
    if (pending_.valid()) pending_.wait();
}

}  // namespace engine
