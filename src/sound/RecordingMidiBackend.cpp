/*
 * Plays the part of a MIDI device by logging what it is asked to do in events_. Open and Close
 * switch open_; the sending calls and Reset check that flag, then the result set for them, and log
 * only when both allow it. Both short-message calls meet in RecordShort, and MessageHex reads the
 * log back as text.
 */
#include "sound/RecordingMidiBackend.h"

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"

namespace rollavox {

void RecordingMidiBackend::Record(Kind kind, std::vector<std::uint8_t> bytes,
                                  std::optional<Nanoseconds> due) {
    // Without a clock the event is stamped 0.
    events_.push_back(
        {kind, clock_ ? clock_->Now() : Nanoseconds{0}, device_, std::move(bytes), due});
}

int RecordingMidiBackend::Open(int deviceId, std::string_view portName) {
    // Cleared before the outcome is known, so a failed open leaves nothing open, while device_
    // already holds the requested id.
    open_ = false;
    device_ = deviceId;
    const auto found = openResults.find(deviceId);
    const int result = found == openResults.end() ? midi_result::kOk : found->second;
    // With two port names, ids 0 and 1 are listed and 2 is not. The range check must precede the
    // indexing, and an empty portName accepts whatever name stands there.
    const bool listed = deviceId == kBuiltInSynthDevice ||
                        (deviceId >= 0 && deviceId < static_cast<int>(portNames.size()) &&
                         (portName.empty() || portNames[deviceId] == portName));
    if (!listed) {
        return midi_result::kBadDeviceId;
    }
    if (result == midi_result::kOk) {
        open_ = true;
        Record(Kind::Open);
    }
    return result;
}

int RecordingMidiBackend::Close() {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    if (closeResult != midi_result::kOk) {
        return closeResult;
    }
    Record(Kind::Close);
    open_ = false;
    return midi_result::kOk;
}

int RecordingMidiBackend::SendShort(std::uint32_t message) {
    return RecordShort(message, std::nullopt);
}

int RecordingMidiBackend::SendShortAt(std::uint32_t message, Nanoseconds due) {
    return RecordShort(message, due);
}

int RecordingMidiBackend::RecordShort(std::uint32_t message, std::optional<Nanoseconds> due) {
    // Runs before open_ and shortResult are read, so a result the hook sets already applies to
    // this message.
    if (beforeShort) {
        beforeShort();
    }
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    if (shortResult != midi_result::kOk) {
        return shortResult;
    }
    Record(Kind::Short, ShortMessageBytes(message), due);
    return midi_result::kOk;
}

int RecordingMidiBackend::SendLong(std::span<const std::uint8_t> message) {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    if (longResult != midi_result::kOk) {
        return longResult;
    }
    Record(Kind::Long, std::vector<std::uint8_t>(message.begin(), message.end()));
    return midi_result::kOk;
}

int RecordingMidiBackend::Reset() {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    if (resetResult != midi_result::kOk) {
        return resetResult;
    }
    Record(Kind::Reset);
    return midi_result::kOk;
}

std::vector<std::string> RecordingMidiBackend::MessageHex() const {
    std::vector<std::string> hex;
    for (const Event& event : events_) {
        if (event.kind == Kind::Short || event.kind == Kind::Long) {
            hex.push_back(HexBytes(event.bytes));
        }
    }
    return hex;
}

}  // namespace rollavox
