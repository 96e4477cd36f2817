/*
 * Plays a roll by writing it to one reused temporary file, which the opener then loads by name.
 */
#include "app/MadeSongPlayback.h"

#include <QDir>

namespace rollavox {

MadeSongPlayback::MadeSongPlayback(SongOpener& opener, SongPlayer& player)
    : opener_(opener),
      player_(player),
      file_(QDir::tempPath() + QStringLiteral("/rollavox-made-XXXXXX.rvx")) {}

bool MadeSongPlayback::Play(const RollContent& roll) {
    const std::string text = RollText(roll);
    const auto size = static_cast<qint64>(text.size());
    // The file stays open between plays, so it is emptied and rewound first; otherwise a shorter
    // roll would keep the last one's tail. The flush comes before the opener needs the text.
    if (!(file_.isOpen() || file_.open()) || !file_.resize(0) || !file_.seek(0) ||
        file_.write(text.data(), size) != size || !file_.flush()) {
        return false;
    }
    opener_.OpenNamed(file_.fileName().toStdString());
    player_.PlayClicked();
    return true;
}

int MadeSongPlayback::StepNearest(Nanoseconds at) const {
    return player_.StepNearest(at);
}

void MadeSongPlayback::Stop() {
    player_.ResetClicked();
}

}  // namespace rollavox
