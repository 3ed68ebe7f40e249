#include "engine/platform/web/WebDevice.hpp"

#include <cstdlib>

#include "engine/platform/web/BrowserPage.hpp"

extern "C" {
void starboard_keep_screen_on(int on);
int starboard_can_full_screen();
void starboard_enter_full_screen();
void starboard_deliver_export(const char* file, const char* name);
void starboard_choose_import(const char* copy);
char* starboard_import_choice();
}

namespace engine::browser {

namespace {

// Exports wait in the module's memory only until the download has their bytes.
constexpr const char* kExportFolder = "/tmp";

}  // namespace

void WebDevice::KeepScreenOn(bool on) {
    if (screenOn_ == on) return;
    screenOn_ = on;
    starboard_keep_screen_on(on ? 1 : 0);
}

bool WebDevice::CanEnterFullScreen() const { return starboard_can_full_screen() != 0; }

void WebDevice::EnterFullScreen() { starboard_enter_full_screen(); }

std::filesystem::path WebDevice::NextExportFile() {
    return std::filesystem::path(kExportFolder) / ExportName();
}

std::string WebDevice::DeliverExport(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    starboard_deliver_export(file.c_str(), name.c_str());
    return "your downloads as " + name;
}

std::filesystem::path WebDevice::BackupFile() {
    if (!saveWritable_) return {};
    return std::filesystem::path(kSaveFolder) / kBackupName;
}

void WebDevice::ChooseImport() { starboard_choose_import(kImportCopy); }

std::optional<PlayerDevice::ImportChoice> WebDevice::TakeImportChoice() {
    char* answer = starboard_import_choice();
    if (!answer) return std::nullopt;
    // "name" once the file's bytes are at kImportCopy, or "name\nproblem" when they are not.
    std::string text = answer;
    std::free(answer);
    ImportChoice choice;
    const auto newline = text.find('\n');
    choice.name = text.substr(0, newline);
    if (newline == std::string::npos) {
        choice.file = kImportCopy;
    } else {
        choice.problem = choice.name + " " + text.substr(newline + 1);
    }
    return choice;
}

std::string WebDevice::SaveProblem() const {
    // Asked every frame the main menu is open; the page's words cross only when they change.
    if (const int changes = SaveFolderProblemChanges(); changes != saveProblemChanges_) {
        saveProblemChanges_ = changes;
        saveProblem_ = SaveFolderProblem();
    }
    return saveProblem_;
}

}  // namespace engine::browser
