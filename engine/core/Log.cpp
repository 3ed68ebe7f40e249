/*
 * Keeps one shared logger that prints to stderr and lets captures listen in as extra sinks. The
 * console sink is created first and stays at the front of the list, where SetLogLevel finds it.
 * Each LogCapture appends its own sink and takes it out again when destroyed.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> captured;

    std::vector<std::string> copy() {
        // base_sink holds this mutex while it calls sink_it_, so locking it here keeps the vector
        // from growing during the copy.
        std::lock_guard lock(mutex_);
        return captured;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        captured.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        auto l = std::make_shared<spdlog::logger>("starboard", console);
        // The logger itself passes everything; sinks decide what they show.
        l->set_level(spdlog::level::trace);
        console->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

bool SetLogLevel(const std::string& level) {
    auto parsed = spdlog::level::from_str(level);
    // from_str answers "off" for any name it does not know.
    if (parsed == spdlog::level::off && level != "off") return false;
    // Changes the console alone: at "error" a debug line is no longer printed, yet a live capture
    // still records it.
    Logger().sinks().front()->set_level(parsed);
    return true;
}

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    sink_->set_level(spdlog::level::trace);
    Logger().sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = Logger().sinks();
    // Matches this capture's own sink by pointer, so captures may end in any order.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::lines() const { return sink_->copy(); }

int LogCapture::count(const std::string& text) const {
    auto all = lines();
    return int(std::count_if(all.begin(), all.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine
