#pragma once

#include <QMessageBox>
#include <QPointer>

namespace rollavox {

// Tells the user, once for each loss, that the built-in synthesizer's sound has gone with the
// sound server, and takes the message away when the sound is back. The message stops nothing: a
// modal box would hold up the song's steps, so it is a box that neither waits nor takes the
// keyboard from the window being played.
class SoundLossNotice {
  public:
    static constexpr const char* kText =
        "The sound has stopped: the system's sound server was stopped or restarted. Rollavox "
        "plays on and will sound again by itself as soon as the sound server is back.";

    SoundLossNotice() = default;
    // A message still shown goes with the program.
    ~SoundLossNotice() { delete box_.data(); }
    SoundLossNotice(const SoundLossNotice&) = delete;
    SoundLossNotice& operator=(const SoundLossNotice&) = delete;

    // Called with the sound's state, as often as one likes.
    void Update(bool soundLost);
    // The message while it is shown.
    QMessageBox* shown() const { return box_; }

  private:
    void Show();

    bool told_ = false;
    QPointer<QMessageBox> box_;
};

}  // namespace rollavox
