#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <memory>

#include "platform/FileDescriptor.h"
#include "sound/tone/ToneDevice.h"

namespace rollavox {

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the user-interface thread, so the program can end
// in order (silence, port teardown, files removed) rather than die where it stands. The handler
// itself only silences the speaker tone, which would outlive the program, and writes the signal's
// number into a pipe that the event loop watches. The same signal a second time ends the program
// at once, the default way, in case the event loop is stuck. One instance at a time.
class TerminationSignals final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    TerminationSignals();
    ~TerminationSignals() override;

    // While the returned guard lives, the handler silences this tone at once.
    class [[nodiscard]] ToneGuard {
      public:
        explicit ToneGuard(tone::ToneDevice& tone);
        ~ToneGuard();
        ToneGuard(const ToneGuard&) = delete;
        ToneGuard& operator=(const ToneGuard&) = delete;
    };
    ToneGuard SilenceOnArrival(tone::ToneDevice& tone) { return ToneGuard(tone); }

  signals:
    void arrived(int signalNumber);

  private:
    void ReadPipe();

    FileDescriptor readEnd_;
    FileDescriptor writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace rollavox
