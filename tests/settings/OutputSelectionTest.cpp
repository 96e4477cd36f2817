/*
 * Checks how the output is chosen between MIDI devices and the PC speaker: the listing and marking
 * of menu items, the question after a failed open with the fallback that follows, and the move of
 * a running song to the other output. The selection works on the fixture's real MIDI output,
 * player and state, while the backend, tone output, menus and dialogs record what reaches them.
 * Devices are listed before one is selected, since items get their meaning from the list. Item 0
 * is the mapper and port i is item i + 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "playback/SequencerFixture.h"
#include "settings/OutputSelection.h"
#include "sound/MidiResult.h"
#include "support/FakeDialogs.h"

namespace rollavox {
namespace {

class FakeMenus final : public OutputMenusView {
  public:
    void SetDeviceItems(const std::vector<std::string>& captions) override { items = captions; }
    void SetDeviceChecked(int item, bool checked) override { checks[item] = checked; }
    void SetInternalSpeakerItemVisible(bool visible) override { internalVisible = visible; }
    void SetSpeakerChecks(bool external, bool internal) override {
        externalChecked = external;
        internalChecked = internal;
    }
    void ShowMidiControls(bool shown) override { midiControls = shown; }

    // Gathers every item whose last recorded state is on, in ascending order. Comparing this with
    // a single item also proves that the mark was taken off the previous one.
    std::vector<int> CheckedItems() const {
        std::vector<int> checked;
        for (const auto& [item, on] : checks) {
            if (on) {
                checked.push_back(item);
            }
        }
        return checked;
    }

    std::vector<std::string> items;
    // A new listing does not clear these, so marks change only through SetDeviceChecked.
    std::map<int, bool> checks;
    bool internalVisible = true;
    bool externalChecked = false;
    bool internalChecked = false;
    bool midiControls = true;
};

class FakeControls final : public ChannelControls {
  public:
    explicit FakeControls(MidiOut& midi) : midi_(midi) {}
    // Always program 0 on the current channel, so on channel 0 a resend is seen as "C0 00"
    // whatever the song uses.
    void ResendInstrument() override { midi_.SendProgramChange(0, midi_.midiChannel()); }
    void ResetChannelSliders() override { ++sliderResets; }
    int sliderResets = 0;

  private:
    MidiOut& midi_;
};

class OutputSelectionTest : public testing::SequencerFixture {
  protected:
    std::vector<std::string> Sent() const { return backend.MessageHex(); }

    FakeMenus menus;
    FakeControls controls{midi};
    testing::FakeDialogs dialogs;
    bool settingsStarted = false;
    bool settingsAvailable = true;
    // Declared last because it is handed the menus, controls and dialogs above, which must exist
    // first and be destroyed after it.
    OutputSelection selection{OutputSelectionParts{midi, backend, tone, state, player, os, menus,
                                                   controls, dialogs, [this] {
                                                       // Notes that the settings were asked for, even when
                                                       // the answer is that there are none.
                                                       settingsStarted = true;
                                                       return settingsAvailable;
                                                   }}};
};

TEST_F(OutputSelectionTest, FindsTheItemOfACaptionAlsoWhenThePortWasNumberedAnew) {
    // Two ports differ only in their trailing numbers, one name is unique without them, and the
    // last has no numbers at all. Each is a different case for the lookup below.
    backend.portNames = {"Keys:Keys MIDI 1 24:0", "Twin:Out 28:0", "Twin:Out 32:0", "Plain"};
    selection.ListDevices();
    // An exact caption wins, so "Twin:Out 32:0" is item 3 although its twin shares the name.
    // Otherwise the trailing numbers are left out of the comparison and the match must be the only
    // one: "Keys:Keys MIDI 1 20:0" finds item 1, while "Twin:Out 36:0" fits items 2 and 3 and
    // gives nothing. Equal numbers do not help when the name differs, as "Keys:Keys MIDI 2 24:0"
    // shows.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"MIDI Mapper", 0},
        {"Keys:Keys MIDI 1 24:0", 1},
        {"Keys:Keys MIDI 1 20:0", 1},  // plugged in again under other numbers
        {"Keys:Keys MIDI 1", 1},
        {"Twin:Out 32:0", 3},
        {"Twin:Out 36:0", std::nullopt},  // two ports could be meant
        {"Plain", 4},
        {"Plain 1:0", 4},
        {"Keys:Keys MIDI 2 24:0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [caption, item] : cases) {
        EXPECT_EQ(selection.ItemOf(caption), item) << caption;
    }
    selection.SelectDevice(3);
    EXPECT_EQ(selection.selectedCaption(), "Twin:Out 32:0");
    selection.SelectDevice(0);
    EXPECT_EQ(selection.selectedCaption(), "MIDI Mapper");
}

TEST_F(OutputSelectionTest, ListsTheMapperAndEveryPortAndMovesTheCheckMark) {
    backend.portNames = {"Synth A", "Port B", "Port C"};
    selection.ListDevices();
    EXPECT_EQ(menus.items,
              (std::vector<std::string>{"MIDI Mapper", "Synth A", "Port B", "Port C"}));
    selection.SelectDevice(0);
    EXPECT_EQ(menus.CheckedItems(), std::vector<int>{0});
    selection.SelectDevice(2);
    EXPECT_EQ(menus.CheckedItems(), std::vector<int>{2});
    // Item 2 is the port at index 1, because the mapper takes item 0.
    EXPECT_EQ(selection.midiDeviceId(), 1);
    EXPECT_EQ(backend.openDevice(), 1);
    // One reset for each of the two selections.
    EXPECT_EQ(controls.sliderResets, 2);
    EXPECT_EQ(Sent().back(), "C0 00");  // the instrument re-sent to the new device
    EXPECT_TRUE(menus.externalChecked);
}

TEST_F(OutputSelectionTest, NoSpeakerItemOutsideTheSpeakerFamily) {
    // The family is set before listing, because the listing is what hides the speaker item.
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    selection.ListDevices();
    EXPECT_FALSE(menus.internalVisible);
    selection.SelectDevice(0);
    EXPECT_FALSE(menus.externalChecked);  // the switch to MIDI does nothing there
}

// The part shared by every question. The return code stands before it, and the text after it names
// what the program goes on with.
constexpr const char* kFailedOpenStart =
    "the devices may be in use, not working, or not present. Click YES to view the desktop's "
    "sound settings and continue, click NO to continue, ";

TEST_F(OutputSelectionTest, FailedOpenOnTheSpeakerFamilyGoesOnOnTheSpeaker) {
    // Results are set per device id, so only the built-in synthesizer refuses to open here. The
    // code appears as 4 in the question.
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    selection.ListDevices();
    selection.SelectDevice(0);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], std::string("Couldn't open MIDI, Return Code 4, ") +
                                        kFailedOpenStart +
                                        "using internal PC speaker for melody only.");
    EXPECT_TRUE(state.pcSpeakerMode);
    EXPECT_FALSE(menus.midiControls);
    EXPECT_TRUE(menus.internalChecked);

    // The failure set above still stands, so the attempt to go back ends in a plain message,
    // without a second question, and speaker mode stays on.
    selection.SwitchToMidi();
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Speaker Error|MIDI test failed, only the internal PC "
                                       "speaker is available if it exists."});
    EXPECT_TRUE(state.pcSpeakerMode);
}

// Without a speaker the program goes on whatever the answer: on the first external port when the
// built-in synthesizer failed and a port is listed, silently otherwise. Yes starts the sound
// settings first, and says so when there are none.
struct FailedOpenCase {
    const char* name;
    std::vector<std::string> ports;
    // Ids count the ports from 0, while chosenItem and checkedItem count the mapper first. A
    // failure for id 1 therefore belongs to item 2.
    std::map<int, int> failures;  // device id -> result
    int chosenItem;
    bool yes;
    bool settingsInstalled;
    // One ending for each question expected, in the order asked; a fallback that fails as well
    // asks a second time.
    std::vector<std::string> questionEnds;
    std::vector<std::string> messages;
    int openDevice;  // -2: none open
    // The mark follows the last device tried, even when it did not open.
    int checkedItem;
};

class FailedOpenElsewhere : public OutputSelectionTest,
                            public ::testing::WithParamInterface<FailedOpenCase> {};

TEST_P(FailedOpenElsewhere, GoesOnWithoutEnding) {
    const FailedOpenCase& c = GetParam();
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    backend.portNames = c.ports;
    backend.openResults = c.failures;
    dialogs.answerYes = c.yes;
    settingsAvailable = c.settingsInstalled;
    selection.ListDevices();
    selection.SelectDevice(c.chosenItem);

    // The loop indexes the questions by the expected count, so a shortage has to stop the test
    // here.
    ASSERT_EQ(dialogs.questions.size(), c.questionEnds.size());
    for (std::size_t i = 0; i < c.questionEnds.size(); ++i) {
        EXPECT_TRUE(dialogs.questions[i].ends_with(kFailedOpenStart + c.questionEnds[i]))
            << dialogs.questions[i];
    }
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(settingsStarted, c.yes);
    // The device is read only while the backend is open; -2 takes its place otherwise.
    EXPECT_EQ(backend.isOpen() ? backend.openDevice() : -2, c.openDevice);
    EXPECT_EQ(menus.CheckedItems(), std::vector<int>{c.checkedItem});
    EXPECT_FALSE(state.pcSpeakerMode);
    EXPECT_TRUE(menus.midiControls);

    // The Devices menu can still open a device that works.
    backend.openResults.clear();
    selection.SelectDevice(0);
    EXPECT_TRUE(backend.isOpen());
    EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
}

const std::string kSilence = "without sound until a device is chosen in the Devices menu.";
const std::string kNoSettings = "|No sound settings program was found on this system.";

// The first three cases have no port to fall back on, so item 0 stays marked with nothing open. In
// "APortTakesOver" the synthesizer fails with 4 and Port A opens, giving device 0 and item 1. If
// Port A fails too, a second question follows and item 1 keeps the mark. In the last case item 2,
// device 1, was chosen by the user and fails; Port A is not tried although it would open, so there
// is one question and silence.
INSTANTIATE_TEST_SUITE_P(Answers, FailedOpenElsewhere,
                         ::testing::Values(FailedOpenCase{"NoPortNoGoesOnSilently",
                                                          {},
                                                          {{kBuiltInSynthDevice, 6}},
                                                          0,
                                                          false,
                                                          true,
                                                          {kSilence},
                                                          {},
                                                          -2,
                                                          0},
                                           FailedOpenCase{"NoPortYesShowsSettingsThenSilence",
                                                          {},
                                                          {{kBuiltInSynthDevice, 4}},
                                                          0,
                                                          true,
                                                          true,
                                                          {kSilence},
                                                          {},
                                                          -2,
                                                          0},
                                           FailedOpenCase{"YesWithoutSettingsSaysSo",
                                                          {},
                                                          {{kBuiltInSynthDevice, 4}},
                                                          0,
                                                          true,
                                                          false,
                                                          {kSilence},
                                                          {kNoSettings},
                                                          -2,
                                                          0},
                                           FailedOpenCase{"APortTakesOver",
                                                          {"Port A", "Port B"},
                                                          {{kBuiltInSynthDevice, 4}},
                                                          0,
                                                          false,
                                                          true,
                                                          {"using MIDI port Port A."},
                                                          {},
                                                          0,
                                                          1},
                                           FailedOpenCase{"AFailingFallbackPortLeavesSilence",
                                                          {"Port A"},
                                                          {{kBuiltInSynthDevice, 6}, {0, 4}},
                                                          0,
                                                          false,
                                                          true,
                                                          {"using MIDI port Port A.", kSilence},
                                                          {},
                                                          -2,
                                                          1},
                                           FailedOpenCase{"AFailingChosenPortLeavesSilence",
                                                          {"Port A", "Port B"},
                                                          {{1, 4}},
                                                          2,
                                                          false,
                                                          true,
                                                          {kSilence},
                                                          {},
                                                          -2,
                                                          2}),
                         [](const ::testing::TestParamInfo<FailedOpenCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(OutputSelectionTest, SpeakerSwitchMovesARunningSongAndKeepsItsPlace) {
    selection.ListDevices();
    selection.SelectDevice(0);
    backend.ClearEvents();
    // A place in the middle of the song, so a switch that started over from the beginning would be
    // noticed.
    state.currentStep = 17;
    Start(StepMode::Accompaniment);

    selection.SwitchToSpeaker();
    EXPECT_EQ(player.runningMode(), StepMode::Accompaniment);
    EXPECT_TRUE(state.pcSpeakerMode);
    // Events were cleared before the start, so this is the whole traffic up to the switch. It
    // opens with a note-off, which silences the MIDI side as the song leaves it.
    EXPECT_EQ(Sent().size(), 99u);
    EXPECT_EQ(Sent().front(), "80 01 00");
    EXPECT_EQ(state.currentStep, 17);

    selection.SwitchToMidi();
    EXPECT_EQ(player.runningMode(), StepMode::Accompaniment);
    EXPECT_FALSE(state.pcSpeakerMode);
    ASSERT_FALSE(tone.calls().empty());
    // The speaker is told to stop when the song leaves it, so that no tone goes on sounding beside
    // the MIDI output.
    EXPECT_EQ(tone.calls().back().kind, RecordingToneOut::Kind::Stop);
}

// The switch starts the steps anew: the next one sounds on the new output a whole interval after
// the switch; a step that was handling window events when it came has sounded on the old output
// already. Choosing the output already in use moves nothing.
TEST_F(OutputSelectionTest, ASwitchedSongStepsOnAWholeIntervalLater) {
    selection.ListDevices();
    selection.SelectDevice(0);
    // Step 2 holds two notes and the others one, each with its own pitch, so every sound can be
    // traced to its step. Steps come 100 ms apart at this tempo.
    OpenRoll(
        "[0]\nTempo=100\nLength=9\n[1]\n1=60\n[2]\n1=62\n2=64\n[3]\n1=65\n[4]\n1=67\n[5]\n1=69\n");
    backend.ClearEvents();
    Start(StepMode::Accompaniment);
    RunUntil(150);
    // MIDI is already in use, so the timing is untouched: step 2 sounds at 200, not at 250.
    selection.SwitchToMidi();
    RunUntil(250);
    // This one is a real move at 250. Step 3 was due at 300 and now sounds at 350 on the speaker,
    // with step 4 following at 450.
    selection.SwitchToSpeaker();
    RunUntil(400);
    onPump = [this] {
        onPump = nullptr;
        selection.SwitchToMidi();  // while step 4 handles its window events
    };
    // The hook was set at 400, so it runs during step 4 at 450, after that step's tone. Step 5
    // then comes a whole interval later, at 550, on MIDI.
    RunUntil(600);

    // Only the notes switched on are compared; other entries, such as those from silencing an
    // output, would hide the timing.
    std::vector<std::string> notesOn;
    for (const std::string& note : Notes()) {
        if (note.find(" on ") != std::string::npos) {
            notesOn.push_back(note);
        }
    }
    EXPECT_EQ(notesOn,
              (std::vector<std::string>{"100 on 60", "200 on 62", "200 on 64", "550 on 69"}));
    std::vector<std::pair<float, long long>> tones;
    for (const auto& call : tone.calls()) {
        // Stop calls are skipped, so the list holds just the tones that sounded.
        if (call.kind == RecordingToneOut::Kind::Play) {
            tones.emplace_back(
                call.frequencyHz,
                std::chrono::duration_cast<testing::milliseconds>(call.time).count());
        }
    }
    // Steps 3 and 4: 65 and 67.
    EXPECT_EQ(tones, (std::vector<std::pair<float, long long>>{{347.0f, 350}, {392.0f, 450}}));
}

TEST_F(OutputSelectionTest, AVanishedPortIsAFailedOpen) {
    backend.portNames = {"Port A"};
    selection.ListDevices();
    backend.portNames = {"Port B"};
    // Item 1 was listed as Port A, but index 0 is now Port B. The selection must fail instead of
    // quietly opening the port that took the old place.
    selection.SelectDevice(1);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions[0].find("Return Code 2,"), std::string::npos);
}

}  // namespace
}  // namespace rollavox
