#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rollavox {

// Starts outside programs by absolute path with an argument list, never through a shell.
class Launcher {
  public:
    // The desktop's sound settings program; false when none is installed or it did not start.
    bool StartSoundSettings();
    // The desktop's volume control; false when none is installed or it did not start.
    bool StartVolumeControl();
    // Opens a text file with the desktop's text viewer.
    bool OpenTextFile(const QString& path);

    // A program name looked up in the absolute folders of PATH.
    static std::optional<QString> FindOnPath(const QString& program);

  private:
    struct Command {
        QString program;
        QStringList arguments;
    };
    static bool StartFirstFound(std::initializer_list<Command> commands);
};

}  // namespace rollavox
