#include "app/RealServices.h"

#include <QCoreApplication>
#include <iostream>
#include <utility>
#include <vector>

#include "app/RollDialog.h"
#include "app/UserFolders.h"
#include "sound/devices/SoundLibraries.h"
#include "sound/tone/ToneOutFactory.h"

namespace rollavox {
namespace {

// The tone's sound card goes through SDL, which reaches ALSA and JACK too: on a machine
// without a card or a server their complaints are chatter like the synthesizer's.
std::unique_ptr<tone::ToneDevice> OpenToneOut() {
    sound_libraries::Prepare();
    return tone::OpenBestToneOut();
}

}  // namespace

ProgramFiles FindProgramFiles(const std::function<void(const std::string&)>& tell) {
    return SetUpUserFiles(
        DecideProgramFiles(QCoreApplication::applicationDirPath().toStdString(), UserDataFolder()),
        tell);
}

RealServices::RealServices() : tone_(OpenToneOut()) {}

AppServices RealServices::services() {
    const auto tell = [](const std::string& line) { std::cerr << line << '\n'; };
    ProgramFiles files = FindProgramFiles(tell);
    std::vector<SongShelf> shelves{
        {.folder = files.shippedSongs, .label = QStringLiteral("Rollavox Songs")},
        {.folder = files.songFolder, .label = QStringLiteral("My Songs")}};
    return AppServices{
        .midiBackend = midiBackend_,
        .tone = *tone_,
        // The speaker family is where a tone output can sound at all.
        .platformFamily =
            [this] {
                return tone_->ok() ? OsVersion::kSpeakerFamily : OsVersion::kNoSpeakerFamily;
            },
        .files = std::move(files),
        .dialogs = dialogs_,
        .clock = clock_,
        .timers = timers_,
        .startSoundSettings = [this] { return launcher_.StartSoundSettings(); },
        .startVolumeControl = [this] { return launcher_.StartVolumeControl(); },
        .openTextFile =
            [this](const std::filesystem::path& file) {
                return launcher_.OpenTextFile(QString::fromStdString(file.string()));
            },
        .synthLatencyMs = [this] { return midiBackend_.synth().latencyMs(); },
        .synthSoundLost = [this] { return midiBackend_.synth().soundLost(); },
        .settingsFile = UserSettingsFile(),
        .tellConsole = tell,
        .chooseRoll =
            [shelves = std::move(shelves)](const std::filesystem::path& folder) {
                return ChooseRoll(folder, shelves);
            },
        .midiInput = &midiInput_,
    };
}

}  // namespace rollavox
