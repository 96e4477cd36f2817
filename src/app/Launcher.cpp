/*
 * Finds desktop programs in PATH and starts them detached, so they outlive this program. Each kind
 * of program has a list of candidates in order of preference, and the first one found is the one
 * started. Text files go through the desktop's own file association instead.
 */
#include "app/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace rollavox {

// An unset PATH splits into one empty entry, which is not absolute, so nothing is found.
std::optional<QString> Launcher::FindOnPath(const QString& program) {
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    for (const QString& folder : folders) {
        // A relative PATH entry would run whatever lies in the current folder.
        if (!QDir::isAbsolutePath(folder)) {
            continue;
        }
        const QFileInfo candidate(QDir(folder).filePath(program));
        // The file test is needed because a folder can carry the executable permission as well.
        if (candidate.isFile() && candidate.isExecutable()) {
            return candidate.absoluteFilePath();
        }
    }
    return std::nullopt;
}

bool Launcher::StartFirstFound(std::initializer_list<Command> commands) {
    for (const Command& command : commands) {
        if (const auto path = FindOnPath(command.program)) {
            // The search ends at the first program found: if it fails to start, false is returned
            // and the later candidates are not tried.
            return QProcess::startDetached(*path, command.arguments);
        }
    }
    return false;
}

bool Launcher::StartSoundSettings() {
    return StartFirstFound({{QStringLiteral("pavucontrol"), {}},
                            {QStringLiteral("pavucontrol-qt"), {}},
                            {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
                            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
                            {QStringLiteral("xfce4-mixer"), {}}});
}

// The mixers of the usual desktops, those of the sound server first, on their output devices
// (pavucontrol's tab 3) as the classic volume control opened on its master volume.
bool Launcher::StartVolumeControl() {
    // With only pavucontrol-qt and xfce4-mixer installed, pavucontrol-qt is started without
    // arguments.
    return StartFirstFound({{QStringLiteral("pavucontrol"), {QStringLiteral("--tab=3")}},
                            {QStringLiteral("pwvucontrol"), {}},
                            {QStringLiteral("pavucontrol-qt"), {}},
                            {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
                            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
                            {QStringLiteral("mate-volume-control"), {}},
                            {QStringLiteral("cinnamon-settings"), {QStringLiteral("sound")}},
                            {QStringLiteral("xfce4-mixer"), {}}});
}

bool Launcher::OpenTextFile(const QString& path) {
    // Building the URL from a local path keeps characters such as # part of the file name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace rollavox
