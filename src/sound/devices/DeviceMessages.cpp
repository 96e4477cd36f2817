/*
 * Builds the complete silencing list in one pass over channels and notes and leaves the sending to
 * the caller.
 */
#include "sound/devices/DeviceMessages.h"

#include "sound/MidiMessage.h"

namespace rollavox {
namespace {
constexpr int kChannels = 16;
constexpr int kNotes = 128;
constexpr int kNoteOff = 0x80;
constexpr int kControlChange = 0xB0;
constexpr int kAllSoundOff = 120;
}  // namespace

std::vector<std::uint32_t> SilencingMessages() {
    std::vector<std::uint32_t> messages;
    // 16 channels of 128 note-offs and one controller message make 16 * 129 = 2064 entries, so the
    // list grows without reallocating.
    messages.reserve(std::size_t{kChannels} * (kNotes + 1));
    for (int channel = 0; channel < kChannels; ++channel) {
        for (int note = 0; note < kNotes; ++note) {
            messages.push_back(PackShortMessage(kNoteOff + channel, note, 0));
        }
        messages.push_back(PackShortMessage(kControlChange + channel, kAllSoundOff, 0));
    }
    return messages;
}

}  // namespace rollavox
