#include "engine/platform/Screenshot.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    // The screen is opaque whatever alpha the blending left behind.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string TimestampedScreenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "starboard-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace engine
