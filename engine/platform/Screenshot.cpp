#include "engine/platform/Screenshot.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// How many screenshots one second may take before F12 gives up on finding a free name.
constexpr int kTakesPerSecond = 1000;

// The picture as PNG bytes; empty with `error` set when there is none.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    std::vector<uint8_t> png;
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no picture to write";
        return png;
    }
    // The screen is opaque whatever alpha the blending left behind.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    }
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) || png.empty()) {
        if (error) *error = "cannot encode the picture";
        png.clear();
    }
    return png;
}

// Writes `bytes` to a file opened with `flags` (on top of write-only, no link followed); errno is kept
// for the caller when the open fails.
bool WriteFile(const std::filesystem::path& path, int flags, const std::vector<uint8_t>& bytes,
               std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0644);
    if (fd < 0) {
        const int openError = errno;
        if (error) *error = "cannot write " + path.string() + ": " + std::strerror(openError);
        errno = openError;
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += size_t(n);
    }
    bool complete = written == bytes.size();
    if (!complete && error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    if (::close(fd) != 0 && complete) {
        if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
        complete = false;
    }
    // A new file that did not get its picture is not left behind half written.
    if (!complete && (flags & O_EXCL)) ::unlink(path.c_str());
    return complete;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    const std::vector<uint8_t> png = EncodePng(width, height, rgba, error);
    return !png.empty() && WriteFile(path, O_CREAT | O_TRUNC, png, error);
}

std::string TimestampedScreenshotName(std::time_t when, int take) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("starboard-") + stamp;
    if (take > 1) name += "-" + std::to_string(take);
    return name + ".png";
}

std::filesystem::path WriteNewPng(const std::filesystem::path& folder, std::time_t when, int width,
                                  int height, const std::vector<uint8_t>& rgba, std::string* error) {
    const std::vector<uint8_t> png = EncodePng(width, height, rgba, error);
    if (png.empty()) return {};
    for (int take = 1; take <= kTakesPerSecond; ++take) {
        const std::filesystem::path path = folder / TimestampedScreenshotName(when, take);
        // O_EXCL refuses any name in use, a link (even a dangling one) included.
        if (WriteFile(path, O_CREAT | O_EXCL, png, error)) return path;
        if (errno != EEXIST) return {};
    }
    if (error) *error = "no free screenshot name in " + folder.string();
    return {};
}

}  // namespace engine
