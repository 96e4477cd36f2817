#include "app/RealServices.h"

#include <QCoreApplication>
#include <iostream>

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

std::filesystem::path ProgramFolder() {
    return QCoreApplication::applicationDirPath().toStdString();
}

RealServices::RealServices() : tone_(OpenToneOut()) {}

AppServices RealServices::services() {
    // The speaker family is where a tone output can sound at all.
    const bool toneWorks = tone_->ok();
    const std::filesystem::path songFolder = UserSongFolder();
    return AppServices{
        .midiBackend = midiBackend_,
        .tone = *tone_,
        .platformFamily = toneWorks ? OsVersion::kSpeakerFamily : OsVersion::kNoSpeakerFamily,
        .programFolder = ProgramFolder(),
        .songFolder = songFolder,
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
        .tellConsole = [](const std::string& line) { std::cerr << line << '\n'; },
        .chooseRoll =
            [songFolder](const std::filesystem::path& folder) {
                return ChooseRoll(folder, songFolder);
            },
    };
}

}  // namespace rollavox
