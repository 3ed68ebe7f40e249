#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

// Open fonts, one per file and pixel size, shared by every Text for the life of the program. Starts
// SDL_ttf on first use (no window needed, so text measures headless too). A file that cannot be opened is
// logged once, naming the path, and answers nullptr from then on.
class FontCache {
public:
    // The font at that file and pixel size, or nullptr when it cannot be had.
    static TTF_Font* Get(const std::string& path, int pixelSize);
    // Whether SDL_ttf runs and the file opens; otherwise `problem` (when given) says why.
    static bool CanOpen(const std::string& path, std::string* problem);

private:
    FontCache() = default;
    ~FontCache();
    static FontCache& Instance();
    bool Start(std::string* problem);

    bool started_ = false;
    bool failed_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> missing_;
};

}  // namespace engine
