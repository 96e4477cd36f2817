/*
 * Checks which sound events a PC speaker tone writes, using a pipe in place of the device. A test
 * takes the tone from Connect(), calls it, and reads the resulting pitches back in order with
 * NextTone(), where 0 means silence. The tone is declared after the speaker, so it is destroyed
 * first and its closing write still finds the read end open.
 */
#include <gtest/gtest.h>
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>

#include "platform/FileDescriptor.h"
#include "sound/tone/PcSpeakerTone.h"

namespace rollavox::tone {
namespace {

// Stands in for the speaker's event device: the tone writes its events into a pipe, and the
// test reads them back.
class FakeSpeaker {
  public:
    FakeSpeaker() {
        std::array<int, 2> ends{};
        EXPECT_EQ(::pipe(ends.data()), 0);
        reader_ = FileDescriptor(ends[0]);
        writer_ = FileDescriptor(ends[1]);
    }

    std::unique_ptr<PcSpeakerTone> Connect() {
        // Gives the write end away, so one speaker can serve one tone. Closing that tone then also
        // closes the pipe for the reader.
        return std::make_unique<PcSpeakerTone>(std::move(writer_));
    }

    // The pitch of the next tone event, or nothing when none comes within the wait.
    std::optional<int> NextTone(int waitMs = 10'000) {
        pollfd ready{reader_.get(), POLLIN, 0};
        if (::poll(&ready, 1, waitMs) != 1) {
            return std::nullopt;
        }
        input_event event{};
        // A closed write end wakes poll too, but the read then yields 0 bytes and the result is
        // nothing, as after a timeout.
        if (::read(reader_.get(), &event, sizeof event) != sizeof event) {
            return std::nullopt;
        }
        EXPECT_EQ(event.type, EV_SND);
        EXPECT_EQ(event.code, SND_TONE);
        return event.value;
    }

  private:
    FileDescriptor reader_;
    FileDescriptor writer_;
};

TEST(PcSpeakerTone, StartsAndStopsTheTone) {
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    EXPECT_EQ(tone->kind(), ToneOutKind::PcSpeaker);
    EXPECT_TRUE(tone->ok());
    tone->StartTone(440);
    EXPECT_EQ(speaker.NextTone(), 440);
    tone->StopTone();
    EXPECT_EQ(speaker.NextTone(), 0);
}

TEST(PcSpeakerTone, SendsWholeHertzWithinTheDriversRange) {
    // 261.63 goes up and 49.4 goes down, which rules out plain truncation. The last two cases each
    // need their own 0 event, although the speaker is already silent.
    const struct {
        float asked;
        int sent;
    } cases[] = {{261.63f, 262}, {49.4f, 49}, {1308, 1308}, {100'000, 32767}, {-1, 0}, {0, 0}};
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    for (const auto& [asked, sent] : cases) {
        tone->StartTone(asked);
        EXPECT_EQ(speaker.NextTone(), sent) << asked;
    }
}

TEST(PcSpeakerTone, ATimedToneEndsByItself) {
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    tone->PlayTone(880, 30);
    EXPECT_EQ(speaker.NextTone(), 880);
    EXPECT_EQ(speaker.NextTone(), 0);
}

TEST(PcSpeakerTone, ANewToneCancelsTheTimedEnd) {
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    tone->PlayTone(440, 20);
    // This has to follow within the 20 ms, or the 0 of the timed end would come between 440 and
    // 660.
    tone->StartTone(660);
    EXPECT_EQ(speaker.NextTone(), 440);
    EXPECT_EQ(speaker.NextTone(), 660);
    // The first tone's end would have come after 20 ms.
    EXPECT_EQ(speaker.NextTone(300), std::nullopt);
}

TEST(PcSpeakerTone, ANewTimedToneTakesOverTheDuration) {
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    tone->PlayTone(440, 20);
    tone->PlayTone(262, 60'000);
    EXPECT_EQ(speaker.NextTone(), 440);
    EXPECT_EQ(speaker.NextTone(), 262);
    EXPECT_EQ(speaker.NextTone(300), std::nullopt);
}

TEST(PcSpeakerTone, ClosingSilencesTheSpeaker) {
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    tone->PlayTone(440, 60'000);
    EXPECT_EQ(speaker.NextTone(), 440);
    // The timed end is 60 s away, beyond the 10 s that NextTone() waits, so the 0 can come only
    // from closing.
    tone.reset();
    EXPECT_EQ(speaker.NextTone(), 0);
}

TEST(PcSpeakerTone, SilenceNowSilencesAtOnce) {
    FakeSpeaker speaker;
    auto tone = speaker.Connect();
    tone->StartTone(440);
    EXPECT_EQ(speaker.NextTone(), 440);
    tone->SilenceNow();
    EXPECT_EQ(speaker.NextTone(), 0);
}

}  // namespace
}  // namespace rollavox::tone
