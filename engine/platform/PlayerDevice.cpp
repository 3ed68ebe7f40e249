#include "engine/platform/PlayerDevice.hpp"

#include <ctime>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsExportName(const std::string& name) {
    const std::string prefix = DesktopDevice::kExportPrefix;
    const std::string extension = DesktopDevice::kExportExtension;
    return name.size() > prefix.size() + extension.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

}  // namespace

DesktopDevice::DesktopDevice(fs::path saveFile) {
    if (!saveFile.empty()) folder_ = fs::absolute(saveFile).parent_path();
}

std::string PlayerDevice::ExportName(int copy) {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string suffix = copy <= 1 ? "" : "-" + std::to_string(copy);
    return kExportPrefix + std::string(stamp) + suffix + kExportExtension;
}

fs::path DesktopDevice::NextExportFile() {
    if (folder_.empty()) return {};
    // Two exports in the same second keep both: the later one gets a number.
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path file = folder_ / ExportName(n);
        if (!fs::exists(fs::symlink_status(file, ec))) return file;
    }
}

fs::path DesktopDevice::BackupFile() { return folder_.empty() ? fs::path() : folder_ / kBackupName; }

void DesktopDevice::ChooseImport() {
    ImportChoice choice;
    if (folder_.empty()) {
        choice.problem = "this run keeps its profile in memory, with no folder to import from";
        choice_ = choice;
        return;
    }
    // The newest by its time on disk: a file copied in from another machine is newer than the exports
    // made here, and of two made here the later one wins (the name breaks a tie within a second).
    std::error_code ec;
    fs::file_time_type newest{};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsExportName(name) || !entry.is_regular_file(ec)) continue;
        const fs::file_time_type written = entry.last_write_time(ec);
        if (ec) continue;
        if (choice.file.empty() || written > newest || (written == newest && name > choice.name)) {
            choice.file = entry.path();
            choice.name = name;
            newest = written;
        }
    }
    if (choice.file.empty()) {
        choice.problem =
            "no " + std::string(kExportPrefix) + "*" + kExportExtension + " file in " + folder_.string();
    }
    choice_ = choice;
}

std::optional<PlayerDevice::ImportChoice> DesktopDevice::TakeImportChoice() {
    std::optional<ImportChoice> choice = std::move(choice_);
    choice_.reset();
    return choice;
}

}  // namespace engine
