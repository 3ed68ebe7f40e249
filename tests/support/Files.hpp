#pragma once

// Whole files as bytes, for tests that put a file in place or check what one holds.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// `path` with `suffix` added to its last part ("prefs.sqlite3" + "-wal").
inline std::filesystem::path WithSuffix(std::filesystem::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// What the file holds; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's bytes with `bytes`, making it if needed.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace testing_support
