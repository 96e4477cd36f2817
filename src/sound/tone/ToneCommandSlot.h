#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "sound/tone/ToneCommand.h"

namespace rollavox::tone {

// Hands tone commands from the calling thread to the audio thread without a lock. Only the
// latest command counts: one tone sounds at a time and each command decides the whole state,
// so a command the audio thread never saw has been replaced by one that means more.
// Post is async-signal-safe.
class ToneCommandSlot {
  public:
    void Post(const ToneCommand& command) noexcept {
        packed_.store(Pack(command), std::memory_order_release);
    }
    // The command posted since the last Take, if any.
    std::optional<ToneCommand> Take() noexcept;
    bool pending() const noexcept { return packed_.load(std::memory_order_acquire) != kEmpty; }

  private:
    static constexpr std::uint64_t kEmpty = 0;  // no Kind packs to 0
    static std::uint64_t Pack(const ToneCommand& command) noexcept;

    std::atomic<std::uint64_t> packed_{kEmpty};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};

}  // namespace rollavox::tone
