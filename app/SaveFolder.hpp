#pragma once

#include <filesystem>
#include <string>

namespace app {

// The folder of the player's own save (and the files beside it): $XDG_DATA_HOME/Starboard/Starboard, or
// ~/.local/share/Starboard/Starboard when XDG_DATA_HOME is unset, empty or relative (the desktop's
// base-directory rules say to ignore such a value: a relative one would put the save wherever the game
// happened to be started). Empty when there is no absolute home either.
std::filesystem::path SaveFolder(const char* xdgDataHome, const char* home);

// SaveFolder of this process's environment (HOME, else the user database's home folder), created with
// its parents, private to the user, when missing. Empty when there is no home to find it in. When it
// cannot be made (a home the player may not write), it is still the folder the save belongs in, and
// `problem` says so in the few words the player is told; `problem` is emptied otherwise.
std::filesystem::path PlayerSaveFolder(std::string& problem);

}  // namespace app
