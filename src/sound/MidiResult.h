#pragma once

namespace rollavox {

// Result codes of the MIDI port, numbered as the classic multimedia system numbers them,
// since they are shown to the user in messages.
namespace midi_result {
inline constexpr int kOk = 0;
inline constexpr int kError = 1;
inline constexpr int kBadDeviceId = 2;
inline constexpr int kAllocated = 4;
inline constexpr int kInvalidHandle = 5;
inline constexpr int kNoDriver = 6;
inline constexpr int kNoMemory = 7;
}  // namespace midi_result

}  // namespace rollavox
