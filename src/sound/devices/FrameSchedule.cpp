/*
 * Turns due times into frame positions and splits each audio period so that messages play between
 * rendered pieces. RenderPeriod feeds the clock estimate through Observe and claims its frames;
 * Place uses that estimate to queue messages by block edge, and a later period takes them out. The
 * queue, the frame count and the clock offset are shared under mutex_, which PlayWaiting, Observe
 * and LatencyLocked expect the caller to hold. Play callbacks run with that mutex held, so they
 * must not call back into the schedule.
 */
#include "sound/devices/FrameSchedule.h"

#include <algorithm>
#include <cmath>

namespace rollavox {

FrameSchedule::FrameSchedule(double sampleRate, int blockFrames)
    : nsPerFrame_(1e9 / sampleRate), blockFrames_(std::max(blockFrames, 1)) {}

Nanoseconds FrameSchedule::LatencyLocked() const {
    // At 48000 frames a second, a largest period of 480 frames gives 10 ms, plus the margin.
    return Nanoseconds(std::llround(largestPeriod_ * nsPerFrame_)) + kStepLateMargin;
}

Nanoseconds FrameSchedule::latency() const {
    const std::lock_guard lock(mutex_);
    return LatencyLocked();
}

bool FrameSchedule::Place(std::uint32_t message, Nanoseconds due) {
    const std::lock_guard lock(mutex_);
    if (!clockOffset_) {
        return false;
    }
    const double sounds = static_cast<double>((due + LatencyLocked()).count());
    const double frame = (sounds - *clockOffset_) / nsPerFrame_;
    const auto block = static_cast<double>(blockFrames_);
    // Rounds to the nearest edge: with blocks of 64, frame 90 goes to 64 and frame 100 to 128.
    const auto edge = static_cast<std::int64_t>(std::floor(frame / block + 0.5)) * blockFrames_;
    if (edge < renderedFrames_) {
        return false;
    }
    const auto after =
        std::upper_bound(waiting_.begin(), waiting_.end(), edge,
                         [](std::int64_t f, const Waiting& w) { return f < w.frame; });
    waiting_.insert(after, Waiting{edge, message});
    return true;
}

void FrameSchedule::PlayWaiting(const Play& play) {
    for (const Waiting& waiting : waiting_) {
        play(waiting.message);
    }
    waiting_.clear();
}

void FrameSchedule::PlayAtOnce(std::uint32_t message, const Play& play) {
    const std::lock_guard lock(mutex_);
    PlayWaiting(play);
    play(message);
}

void FrameSchedule::DropWaiting() {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
}

void FrameSchedule::ForgetClock() {
    const std::lock_guard lock(mutex_);
    clockOffset_.reset();
}

void FrameSchedule::Observe(Nanoseconds now, int frames) {
    const double offset =
        static_cast<double>(now.count()) - static_cast<double>(renderedFrames_) * nsPerFrame_;
    const Nanoseconds sinceLast = now - lastPeriod_;
    if (!clockOffset_ || sinceLast > kClockGap || sinceLast < Nanoseconds(0)) {
        clockOffset_ = offset;
    } else {
        // A lower offset is taken at once, but a rise is capped: over 10 ms it can gain at most
        // 2000 ns, so one late period barely moves the clock.
        clockOffset_ = std::min(
            offset, *clockOffset_ + static_cast<double>(sinceLast.count()) * kDriftAllowance);
    }
    lastPeriod_ = now;
    largestPeriod_ = std::max(largestPeriod_, frames);
}

void FrameSchedule::RenderPeriod(Nanoseconds now, int frames, const Render& render,
                                 const Play& play) {
    std::int64_t position = 0;
    std::int64_t end = 0;
    {
        const std::lock_guard lock(mutex_);
        // Must come before renderedFrames_ advances, because `now` belongs to the period's first
        // frame.
        Observe(now, frames);
        position = renderedFrames_;
        end = renderedFrames_ + frames;
        renderedFrames_ = end;
    }
    // Messages are played under the lock, so one sent at once cannot slip between a waiting
    // message's turn and its playing; the sound is rendered outside it.
    while (true) {
        std::unique_lock lock(mutex_);
        if (waiting_.empty() || waiting_.front().frame >= end) {
            break;
        }
        const std::int64_t at = std::max(waiting_.front().frame, position);
        if (at > position) {
            lock.unlock();
            render(static_cast<int>(at - position));
            position = at;
            // The queue may have changed while unlocked, through PlayAtOnce or DropWaiting, so its
            // front is read again before anything plays.
            continue;
        }
        const std::uint32_t message = waiting_.front().message;
        waiting_.erase(waiting_.begin());
        play(message);
    }
    if (end > position) {
        render(static_cast<int>(end - position));
    }
}

void FrameSchedule::RenderUnclocked(int frames, const Render& render, const Play& play) {
    {
        const std::lock_guard lock(mutex_);
        PlayWaiting(play);
        clockOffset_.reset();
        renderedFrames_ += frames;
    }
    render(frames);
}

}  // namespace rollavox
