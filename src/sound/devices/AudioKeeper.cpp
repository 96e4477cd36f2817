#include "sound/devices/AudioKeeper.h"

namespace rollavox {

void AudioKeeper::Check(Clock::time_point now) {
    if (!lost_) {
        if (const std::uint64_t periods = audio_.periodsPlayed(); periods != lastPeriods_) {
            lastPeriods_ = periods;
            lastHeard_ = now;
            return;
        }
        if (now - lastHeard_ < kSilenceMeaningLost) {
            return;
        }
        NoticeLoss();
    }
    KeepTimeAndRetry(now);
}

void AudioKeeper::NoticeLoss() {
    audio_.Drop();
    lost_ = true;
    // Nothing has been played since the driver last asked.
    playedUntil_ = lastHeard_;
    lastTry_.reset();  // a server that restarted may be back already
}

void AudioKeeper::KeepTimeAndRetry(Clock::time_point now) {
    audio_.PlaySilently(now - playedUntil_);
    playedUntil_ = now;
    if (lastTry_ && now - *lastTry_ < kRetryInterval) {
        return;
    }
    lastTry_ = now;
    if (audio_.Reopen()) {
        lost_ = false;
        lastPeriods_ = audio_.periodsPlayed();
        lastHeard_ = now;
    }
}

}  // namespace rollavox
