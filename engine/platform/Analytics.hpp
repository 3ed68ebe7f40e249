#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A usage-analytics service the game only starts: it is initialised (without waiting for it) and told to
// begin collecting, and the game relies on nothing it returns.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Starts initialisation; returns at once.
    virtual void Initialize() = 0;
    // Begins data collection; records the session start.
    virtual void StartDataCollection() = 0;
};

// Does nothing: analytics turned off (--no-analytics), or nowhere to write.
class NoAnalytics : public AnalyticsService {
public:
    void Initialize() override {}
    void StartDataCollection() override {}
};

// Writes one JSON line per session start (the time and the game version, nothing about the player) to a
// file on this device. The write happens on a worker so start-up never waits for the disk.
class LocalAnalytics : public AnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path file, std::string version);
    ~LocalAnalytics() override;
    void Initialize() override;
    void StartDataCollection() override;
    // Waits for pending writes (tests and shutdown).
    void Flush();
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::string version_;
    bool initialised_ = false;
    std::future<void> pending_;
};

// Records the calls, for tests.
class ScriptedAnalytics : public AnalyticsService {
public:
    std::vector<std::string> calls;
    void Initialize() override { calls.push_back("Initialize"); }
    void StartDataCollection() override { calls.push_back("StartDataCollection"); }
};

// One session-start event as a line of JSON.
std::string SessionStartEvent(const std::string& isoTime, const std::string& version);

}  // namespace engine
