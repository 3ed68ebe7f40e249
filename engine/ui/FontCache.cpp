/*
 * Opens fonts on demand and keeps them in one shared cache that owns them. Get and CanOpen both go
 * through Start, which brings up SDL_ttf on the first call. Get remembers opened fonts and failed
 * paths, while CanOpen tests the file afresh and leaves both records alone.
 */
#include "engine/ui/FontCache.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.hpp"

namespace engine {

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit. Callers of Get
    // must not close what they receive.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
}

// Initialisation is tried once; a failure is remembered, and later calls report it without
// retrying or logging again.
bool FontCache::Start(std::string* problem) {
    if (!started_ && !failed_) {
        if (TTF_Init() == 0) {
            started_ = true;
        } else {
            failed_ = true;
            LogError("SDL_ttf did not start ({}); no text is drawn", TTF_GetError());
        }
    }
    if (failed_ && problem) *problem = "SDL_ttf did not start";
    return started_;
}

TTF_Font* FontCache::Get(const std::string& path, int pixelSize) {
    FontCache& cache = Instance();
    if (!cache.Start(nullptr)) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_pair(path, pixelSize);
    if (auto it = cache.fonts_.find(key); it != cache.fonts_.end()) return it->second;
    if (cache.missing_.count(path)) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // Once per file: every label using it would say the same thing each frame.
        cache.missing_.insert(path);
        LogError("Font file \"{}\" cannot be opened ({}); text in it is not drawn", path, TTF_GetError());
        return nullptr;
    }
    cache.fonts_[key] = font;
    return font;
}

bool FontCache::CanOpen(const std::string& path, std::string* problem) {
    FontCache& cache = Instance();
    if (!cache.Start(problem)) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        if (problem) *problem = "font file \"" + path + "\" is missing";
        return false;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    if (!font) {
        if (problem) *problem = "font file \"" + path + "\" cannot be opened: " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(font);
    return true;
}

}  // namespace engine
