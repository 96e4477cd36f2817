#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace rollavox {
namespace {

// A signal handler reaches nothing but process-wide state; lock-free atomics are safe there.
std::atomic<int> pipeWriteEnd{-1};
std::atomic<tone::ToneDevice*> toneToSilence{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<tone::ToneDevice*>::is_always_lock_free);

// Only async-signal-safe calls: SilenceNow() promises to be one, write() is one.
void OnTerminationSignal(int number) {
    const int savedErrno = errno;
    if (tone::ToneDevice* tone = toneToSilence.load()) {
        tone->SilenceNow();
    }
    if (const int fd = pipeWriteEnd.load(); fd >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // no pipe: the signals keep their default action
    }
    readEnd_ = FileDescriptor(ends[0]);
    writeEnd_ = FileDescriptor(ends[1]);
    pipeWriteEnd = writeEnd_.get();
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls spare the rest of the program from EINTR; the reset lets a
    // second Ctrl+C end a program that seems stuck.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &previous_[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous_[i], nullptr);
    }
    pipeWriteEnd = -1;
}

void TerminationSignals::ReadPipe() {
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(readEnd_.get(), numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            emit arrived(numbers[i]);
        }
    }
}

TerminationSignals::ToneGuard::ToneGuard(tone::ToneDevice& tone) {
    toneToSilence = &tone;
}

TerminationSignals::ToneGuard::~ToneGuard() {
    toneToSilence = nullptr;
}

}  // namespace rollavox
