#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/PlayerDevice.hpp"

namespace engine::browser {

// The device as a browser page sees it (library.js holds the page's side). The screen is kept on with the
// Screen Wake Lock, let go as the game asks and whenever the page is hidden, and asked for again when the
// page shows while a battle still wants it. FULL SCREEN is offered to a tab on a touch screen that is not
// an installed app and can go full screen. An export is written to the module's memory, handed to the
// browser as a download and removed; an import comes through the page's file chooser, copied into memory
// as the player picks it. Where an API is missing (an insecure page has no wake lock) nothing happens.
// The save's trouble reaching the browser's storage (a copy that failed, another tab that took the profile
// over) is the page's, read when it changes.
class WebDevice : public PlayerDevice {
public:
    // `saveWritable`: whether the profile reaches the page's storage (a backup kept anywhere else would be
    // lost with the tab).
    explicit WebDevice(bool saveWritable) : saveWritable_(saveWritable) {}

    void KeepScreenOn(bool on) override;
    bool CanEnterFullScreen() const override;
    void EnterFullScreen() override;
    std::filesystem::path NextExportFile() override;
    std::string DeliverExport(const std::filesystem::path& file) override;
    std::filesystem::path BackupFile() override;
    void ChooseImport() override;
    std::optional<ImportChoice> TakeImportChoice() override;
    std::string SaveProblem() const override;

    // Where a chosen file is copied for the game to read.
    static constexpr const char* kImportCopy = "/tmp/starboard-import.sqlite3";

private:
    bool saveWritable_;
    std::optional<bool> screenOn_;
    // The page's words as last read, and its count of changes then.
    mutable std::string saveProblem_;
    mutable int saveProblemChanges_ = 0;
};

}  // namespace engine::browser
