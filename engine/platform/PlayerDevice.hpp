#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What the game asks of the device beyond its window: keeping the screen on while a battle runs, full
// screen for a browser tab on a phone, and handing the profile's files to the player and back. The
// desktop's answers are DesktopDevice's; the browser build installs its own (engine/platform/web/) with
// Engine::SetDevice. Game code asks through Engine::device() and never knows which it has.
class PlayerDevice {
public:
    // A file the player chose to import: where the game reads it, and its name as the player knows it.
    // An empty `file` means no file could be chosen, and `problem` says why.
    struct ImportChoice {
        std::filesystem::path file;
        std::string name;
        std::string problem;
    };

    virtual ~PlayerDevice() = default;

    // The names an export takes, starboard-profile-<date>-<time>.sqlite3, and the backup's.
    static constexpr const char* kExportPrefix = "starboard-profile-";
    static constexpr const char* kExportExtension = ".sqlite3";
    static constexpr const char* kBackupName = "profile-backup.sqlite3";
    // The name of an export made now; `copy` above 1 tells apart two made in the same second.
    static std::string ExportName(int copy = 1);

    // Asks for the screen to stay on (a battle under way) or lets it dim again. Cheap when nothing changes.
    virtual void KeepScreenOn(bool on) = 0;
    // Whether the main menu offers FULL SCREEN: a browser tab on a touch screen that can go full screen.
    virtual bool CanEnterFullScreen() const = 0;
    // Fills the screen with the game, called from a press on FULL SCREEN.
    virtual void EnterFullScreen() = 0;

    // Where an export is written next (a new name each time), or empty when this run has nowhere to write
    // one (a profile kept in memory only).
    virtual std::filesystem::path NextExportFile() = 0;
    // Hands the export just written at `file` to the player; returns where it went, for the line that
    // says so ("/home/.../starboard-profile-20270103-190000.sqlite3", "your downloads").
    virtual std::string DeliverExport(const std::filesystem::path& file) = 0;
    // Where the profile is kept before an import replaces it (the same name each time), or empty.
    virtual std::filesystem::path BackupFile() = 0;
    // Starts choosing a file to import; the choice arrives through TakeImportChoice, on this frame or a
    // later one (a browser's file chooser), or never when the player gives up.
    virtual void ChooseImport() = 0;
    // The choice made since the last call, if any.
    virtual std::optional<ImportChoice> TakeImportChoice() = 0;

    // Why the profile's latest saves are not being kept beyond the store's own file, in a few words for
    // the player ("the browser's storage is full"): where the file is only a copy of the real storage (a
    // browser's), the copy can fail after the store's save succeeded, or the device may no longer write
    // the profile at all. Empty when all is well, and always on the desktop.
    virtual std::string SaveProblem() const { return {}; }
};

// The desktop: the screen saver is SDL's business (it is off while a window is open), there is no full
// screen to offer, and the profile's files live in the save's own folder. An export there is named
// starboard-profile-<date>-<time>.sqlite3 and its path shown; IMPORT reads the newest such file in the
// folder, so a file copied in from another machine (or an export made here) is the one taken, with no
// path for a phone-sized screen to type.
class DesktopDevice : public PlayerDevice {
public:
    // `saveFile`: the profile's file (empty for a profile in memory, which has no folder to write in).
    explicit DesktopDevice(std::filesystem::path saveFile);

    void KeepScreenOn(bool on) override { screenOn_ = on; }
    bool CanEnterFullScreen() const override { return false; }
    void EnterFullScreen() override {}
    std::filesystem::path NextExportFile() override;
    std::string DeliverExport(const std::filesystem::path& file) override { return file.string(); }
    std::filesystem::path BackupFile() override;
    void ChooseImport() override;
    std::optional<ImportChoice> TakeImportChoice() override;

    // Whether the game last asked for the screen to stay on (for tests).
    bool screenKeptOn() const { return screenOn_; }

private:
    std::filesystem::path folder_;
    std::optional<ImportChoice> choice_;
    bool screenOn_ = false;
};

}  // namespace engine
