#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "sound/MidiBackend.h"

namespace rollavox {

// A MIDI backend that keeps every message handed to it, with the time it was handed over and,
// for a step's message, the time the step fell due.
// Its devices, and the result of every call, are set by the test: a result other than kOk
// fails the call and keeps nothing, so a test can make a port fail to open, fail from the
// start, or start failing in the middle of a song, as a port that vanishes does.
class RecordingMidiBackend final : public MidiBackend {
  public:
    enum class Kind { Open, Close, Short, Long, Reset };
    struct Event {
        Kind kind;
        Nanoseconds time;
        int deviceId;
        std::vector<std::uint8_t> bytes;  // Short and Long only
        std::optional<Nanoseconds> due;   // Short sent during a step only
    };

    explicit RecordingMidiBackend(const MonotonicClock* clock = nullptr) : clock_(clock) {}

    std::vector<std::string> OutputPortNames() override { return portNames; }
    int Open(int deviceId, std::string_view portName) override;
    int Close() override;
    int SendShort(std::uint32_t message) override;
    int SendShortAt(std::uint32_t message, Nanoseconds due) override;
    int SendLong(std::span<const std::uint8_t> message) override;
    int Reset() override;
    void SetSynthVolume(double scale) override { synthVolume_ = scale; }
    void ExpectNotes() override { ++notesExpected_; }

    // Test settings.
    std::vector<std::string> portNames;
    std::map<int, int> openResults;  // device id -> result code; absent means success
    int shortResult = 0;
    int longResult = 0;
    int resetResult = 0;
    int closeResult = 0;  // a close that fails leaves the device open
    // Runs before each short message is taken, so a port can fail between two notes of a step.
    std::function<void()> beforeShort;

    const std::vector<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // The short and long messages in order, each as "90 3C 64".
    std::vector<std::string> MessageHex() const;
    bool isOpen() const { return open_; }
    int openDevice() const { return device_; }
    double synthVolume() const { return synthVolume_; }
    // How often steps were announced, with the messages sent by then.
    int notesExpected() const { return notesExpected_; }

  private:
    void Record(Kind kind, std::vector<std::uint8_t> bytes = {},
                std::optional<Nanoseconds> due = std::nullopt);
    int RecordShort(std::uint32_t message, std::optional<Nanoseconds> due);

    const MonotonicClock* clock_;
    std::vector<Event> events_;
    bool open_ = false;
    int device_ = kBuiltInSynthDevice;
    double synthVolume_ = 1.0;
    int notesExpected_ = 0;
};

}  // namespace rollavox
