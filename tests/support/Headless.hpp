#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

namespace testing_support {

// A headless engine with a fixed seed and preferences in memory.
inline engine::EngineOptions HeadlessOptions(uint32_t seed = 7) {
    engine::EngineOptions options;
    options.seed = seed;
    return options;
}

// The same with the battle's development keys on (q, 1, 2, S), as --dev gives them.
inline engine::EngineOptions DeveloperOptions(uint32_t seed = 7) {
    engine::EngineOptions options = HeadlessOptions(seed);
    options.developerKeys = true;
    return options;
}

// A journal the test components write to, so a test can read the order things happened in.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string e) { entries.push_back(std::move(e)); }
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : entries) n += x == e;
        return n;
    }
    int IndexOf(const std::string& e) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == e) return int(i);
        }
        return -1;
    }
};

}  // namespace testing_support
