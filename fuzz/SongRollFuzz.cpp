// A song roll of arbitrary bytes, opened as OPEN opens it and played through the sequencer in a
// mode, key and output the input chooses, on a fake clock. Every message that reaches the MIDI
// port is a well-formed channel message and every speaker tone has a finite frequency (0 or
// below is the tone output's silence) and a duration that is not negative.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "lyrics/LyricsText.h"
#include "playback/StepSequencer.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeTime.h"
#include "support/FakeViews.h"

namespace {

using namespace rollavox;
using namespace rollavox::testing;

// Enough steps to pass the intro, the volume changes and the tail of a typical roll while
// keeping each input quick.
constexpr int kMaxTicks = 200;

void CheckMessages(const RecordingMidiBackend& backend) {
    for (const auto& event : backend.events()) {
        if (event.kind != RecordingMidiBackend::Kind::Short) {
            continue;
        }
        if (event.bytes.empty() || (event.bytes[0] & 0x80) == 0) {
            std::abort();
        }
        for (std::size_t i = 1; i < event.bytes.size(); ++i) {
            if (event.bytes[i] & 0x80) {
                std::abort();
            }
        }
    }
}

void CheckTones(const RecordingToneOut& tone) {
    for (const auto& call : tone.calls()) {
        if (call.kind != RecordingToneOut::Kind::Stop &&
            (!std::isfinite(call.frequencyHz) || call.durationMs < 0)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::FuzzFile file("song.rvx");
    FuzzedDataProvider input(data, size);
    const StepMode mode = input.ConsumeBool() ? StepMode::Accompaniment : StepMode::Melody;
    const bool speaker = input.ConsumeBool();
    const int transpose = input.ConsumeIntegralInRange(-6, 6);
    const int tempoOffset = input.ConsumeIntegralInRange(-300, 300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    ProfileStore store;
    SongRoll roll{store,
                  file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())};
    const std::string lyricsText = BuildLyricsText(roll);

    PlaybackState state;
    state.transpose = transpose;
    state.tempoOffset = tempoOffset;
    state.pcSpeakerMode = speaker;
    FakeClock time;
    FakeTimer stepTimer;
    FakeTimer tailTimer;
    RecordingMidiBackend backend{&time};
    MidiOut midi{backend};
    midi.OpenMidiPort(kBuiltInSynthDevice);
    RecordingToneOut tone{&time};
    StepClock clock{time, stepTimer};
    FakeLyricsView lyrics;
    FakeKeyLights keys;
    OsVersion os{OsVersion::kSpeakerFamily};
    StepSequencer sequencer{SequencerParts{roll, state, midi, tone, clock, lyrics, keys, os, [] {}},
                            tailTimer};
    int ticks = 0;
    clock.SetTickHandler([&](StepMode tickMode) {
        const bool ended = sequencer.Tick(tickMode) == StepResult::SongEnded;
        LocateWordsLine(lyricsText, roll.StepLyricLine(state.currentStep));
        if (ended || ++ticks == kMaxTicks) {
            clock.Stop();
        }
    });
    clock.SetIntervalMs(roll.SongTempo() + state.tempoOffset);
    clock.Start(mode);
    AdvanceTo(time, {&stepTimer, &tailTimer}, std::chrono::hours(24 * 365));

    CheckMessages(backend);
    CheckTones(tone);
    return 0;
}
