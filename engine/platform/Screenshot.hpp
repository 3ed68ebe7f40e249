#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes an RGBA8 picture (top row first) as an opaque PNG, replacing a file at `path` but never writing
// through a link there; false with `error` set when it cannot.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// A file name for a screenshot taken at `when`: "starboard-YYYYMMDD-HHMMSS.png" for the first of that
// second, "starboard-YYYYMMDD-HHMMSS-2.png" and on for the later ones.
std::string TimestampedScreenshotName(std::time_t when, int take = 1);

// Writes the picture as a new file in `folder` named for `when` (F12), never replacing a file nor
// following a link: a name already taken by anything goes to the next take. The path written, or empty
// with `error` set.
std::filesystem::path WriteNewPng(const std::filesystem::path& folder, std::time_t when, int width,
                                  int height, const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace engine
