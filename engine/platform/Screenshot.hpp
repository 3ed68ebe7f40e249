#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes an RGBA8 picture (top row first) as an opaque PNG; false with `error` set when it cannot.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// A file name for a screenshot taken now: "starboard-YYYYMMDD-HHMMSS.png".
std::string TimestampedScreenshotName();

}  // namespace engine
