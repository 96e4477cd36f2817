#pragma once

#include <chrono>
#include <thread>

namespace rollavox::testing {

// Polls until the condition holds or the timeout has passed, for what another process does;
// answers the condition's last value.
template <typename Condition>
bool PollFor(std::chrono::milliseconds timeout, Condition condition) {
    constexpr std::chrono::milliseconds kPoll{50};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    return condition();
}

}  // namespace rollavox::testing
