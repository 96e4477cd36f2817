#include "sound/tone/SquareWaveTone.h"

#include <chrono>
#include <thread>

namespace rollavox::tone {
namespace {

// Silent buffers to see before closing: what the device still holds is then silence too.
constexpr int kQuietBuffersBeforeClose = 3;
// If the audio thread has stalled, close anyway rather than hang the program's end.
constexpr std::chrono::milliseconds kLongestFadeWait{200};
constexpr std::chrono::milliseconds kFadePoll{1};

}  // namespace

SquareWaveTone::SquareWaveTone() {
    audio_.Resume();
}

SquareWaveTone::~SquareWaveTone() {
    if (!ok() || stream_.settled(kQuietBuffersBeforeClose)) {
        return;
    }
    stream_.Post(ToneCommand::Stop());
    const auto giveUp = std::chrono::steady_clock::now() + kLongestFadeWait;
    while (!stream_.settled(kQuietBuffersBeforeClose) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kFadePoll);
    }
}

}  // namespace rollavox::tone
