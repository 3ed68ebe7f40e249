#include "app/SaveFolder.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// The organisation and the game, as SDL's per-user folder names them.
constexpr const char* kOrganisation = "Starboard";
constexpr const char* kGame = "Starboard";

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Makes each missing folder of `path` readable by the user alone; true when it is then a folder.
bool MakePrivateFolders(const std::filesystem::path& path) {
    std::filesystem::path partial;
    for (const auto& part : path) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path SaveFolder(const char* xdgDataHome, const char* home) {
    std::filesystem::path data;
    if (Absolute(xdgDataHome)) {
        data = xdgDataHome;
    } else if (Absolute(home)) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return data / kOrganisation / kGame;
}

std::filesystem::path PlayerSaveFolder(std::string& problem) {
    const char* home = std::getenv("HOME");
    std::string fromUserDatabase;
    if (!Absolute(home)) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            fromUserDatabase = user->pw_dir;
        home = fromUserDatabase.c_str();
    }
    std::filesystem::path folder = SaveFolder(std::getenv("XDG_DATA_HOME"), home);
    problem.clear();
    if (!folder.empty() && !MakePrivateFolders(folder)) problem = "the save folder cannot be made";
    return folder;
}

}  // namespace app
