/*
 * Runs a key map editor through user steps and checks what it leaves in the map file and on its
 * window. The fixture wires the editor to a temporary folder, a fake view and recording sound
 * outputs, so results can be read back from the file, the view's fields and the recorded calls.
 * Tables of cases drive the parameterised tests: scripts of steps, sounds of a held key, changes
 * refused by a read-only map, and the search for a help file. Files are written before the steps
 * that should see them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "keymap/KeyMapEditor.h"
#include "sound/KeyTables.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeViews.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
constexpr int kQ = 81;
constexpr int kW = 87;
constexpr int kKeypadPoint = 110;

// Holds only the latest focus request, so a later one hides an earlier one. None means that no
// request was made.
enum class Focus { None, Window, EntryList };

// The editor's window as the editor sees it.
class FakeEditorView final : public KeyMapEditorView {
  public:
    // Refilling the list drops its selection, so a line ends up selected only if it is selected
    // again after the refill. A script that expects lines together with -1 expects no line to be
    // selected at the end.
    void ShowEntryLines(const std::array<std::string, kKeyEntries>& shown) override {
        lines.assign(shown.begin(), shown.end());
        selectedLine = -1;
    }
    void ClearEntryLines() override {
        lines.clear();
        selectedLine = -1;
    }
    void SelectEntryLine(int line) override { selectedLine = line; }
    void ShowSelectionCaption(const std::string& text) override { caption = text; }
    void ShowNotice(const std::string& text) override { notice = text; }
    void FocusWindow() override { focus = Focus::Window; }
    void FocusEntryList() override { focus = Focus::EntryList; }
    void HideEditor() override { hidden = true; }

    Strings lines;
    int selectedLine = -1;
    // Starts as the idle caption, so a script that never selects a key finds it without any call
    // having set it.
    std::string caption{kIdleSelectionCaption};
    std::string notice;
    Focus focus = Focus::None;
    bool hidden = false;
};

// One thing the user does in the editor.
struct Step {
    enum class Kind {
        SelectKey,
        PlayNote,
        ClickLine,
        ClearEntry,
        ClearAllThisKey,
        ClearAllKeys,
        RestoreDefault,
        ExitKeyMap
    };
    Kind kind;
    // A key code, a note or a zero-based list line, depending on the kind. The other kinds leave
    // it at 0 and Run does not read it for them.
    int value = 0;
};

Step Select(int code) {
    return {Step::Kind::SelectKey, code};
}
Step Note(int note) {
    return {Step::Kind::PlayNote, note};
}
Step Line(int line) {
    return {Step::Kind::ClickLine, line};
}
constexpr Step kClearEntry{Step::Kind::ClearEntry};
constexpr Step kClearAllThisKey{Step::Kind::ClearAllThisKey};
constexpr Step kClearAllKeys{Step::Kind::ClearAllKeys};
constexpr Step kRestoreDefault{Step::Kind::RestoreDefault};
constexpr Step kExitKeyMap{Step::Kind::ExitKeyMap};

class KeyMapEditorTest : public ::testing::Test {
  protected:
    // Clearing comes after opening, so that anything recorded while the port opens stays out of
    // the message list that the sound test compares as a whole.
    KeyMapEditorTest() {
        midi.OpenMidiPort(kBuiltInSynthDevice);
        backend.ClearEvents();
    }

    // A click on the on-screen key of a note: down, then up.
    void Play(int note) {
        // The editor takes key indexes rather than notes, so both calls must convert the same note
        // or the release would belong to another key.
        editor.PianoKeyDown(NoteToKeyIndex(note));
        editor.PianoKeyUp(NoteToKeyIndex(note));
    }
    // One step as the window hands it on.
    void Run(const Step& step) {
        switch (step.kind) {
            case Step::Kind::SelectKey:
                editor.SelectKey(step.value);
                break;
            case Step::Kind::PlayNote:
                Play(step.value);
                break;
            case Step::Kind::ClickLine:
                // The list selects the clicked line itself, then reports it.
                view.selectedLine = step.value;
                editor.EntryLineClicked(step.value);
                break;
            case Step::Kind::ClearEntry:
                editor.ClearEntry();
                break;
            case Step::Kind::ClearAllThisKey:
                editor.ClearAllThisKey();
                break;
            case Step::Kind::ClearAllKeys:
                editor.ClearAllKeys();
                break;
            case Step::Kind::RestoreDefault:
                editor.RestoreDefault();
                break;
            case Step::Kind::ExitKeyMap:
                editor.ExitKeyMap();
                break;
        }
    }

    // Members are built in this order and destroyed in reverse, so each one must stand below those
    // it is built from: the map file needs the store and the folder, the voice needs both outputs,
    // the state and the key lights, and the editor needs nearly all of them and comes last.
    testing::TempFolder folder;
    ProfileStore store;
    KeyMapFile keyMap{store, folder.path()};
    RecordingMidiBackend backend;
    MidiOut midi{backend};
    RecordingToneOut tone;
    // Shared with the voice: the sound test sets pcSpeakerMode after the voice has been built and
    // expects the next key press to follow it.
    PlaybackState state;
    testing::FakeKeyLights keys;
    NoteVoice voice{midi, tone, state, keys};
    FakeEditorView view;
    // Collects the paths that the editor asks to open, so the help tests launch nothing.
    std::vector<std::filesystem::path> opened;
    KeyMapEditor editor{
        KeyMapEditorParts{keyMap, voice, view, folder.path(),
                          [this](const std::filesystem::path& path) { opened.push_back(path); }}};
};

// Builds the full list as the view should receive it, filling up with none: Entries({"60"}) gives
// "1 = 60", then "2 = none" and so on to the last entry. This differs from an empty Strings, which
// means a list without lines.
Strings Entries(std::vector<const char*> notes) {
    Strings lines;
    for (int entry = 1; entry <= kKeyEntries; ++entry) {
        const char* note = entry <= static_cast<int>(notes.size()) ? notes[entry - 1] : "none";
        lines.push_back(std::to_string(entry) + " = " + note);
    }
    return lines;
}

// These strings must stay above the case tables that copy them. Objects in one source file are
// initialised from top to bottom, so a table placed higher would copy strings that are not built
// yet.
const Strings kEightNone = Entries({});
const std::string kQSelected = "Selected Key:   Q";
const std::string kIdle{kIdleSelectionCaption};

// The files are what the folder holds before the first step, and the rest is the state after the
// last one. Both selectedLine and currentEntry count from 0, but they can differ: after nine notes
// no line is selected (-1) while the cursor is at 7, which is entry 8.
struct ScriptCase {
    const char* name;
    const char* mapBefore;   // nullptr: no key map file
    const char* defaultMap;  // nullptr: no default file
    std::vector<Step> steps;
    std::optional<std::string> mapAfter;  // nullopt: not compared; empty: no file
    Strings lines;
    int selectedLine;
    int currentEntry;
    std::string caption;
    Focus focus;
    bool hidden = false;
};

// A map created by the editor has CRLF line ends, while an existing one keeps its LF. Clearing
// leaves the entry in place without a value: with the cursor at 2, ClearEntry turns 3=67 into 3=
// and moves the cursor to 1, and at 0 it stays there. ClearAllThisKey writes all eight entries,
// even those the file lacked. RestoreDefault merges: 1=50 and 2=51 with a default of 1=60 and 3=67
// become 60, 51 and 67, since the default says nothing about entry 2.
const ScriptCase kScripts[] = {
    {"ThreeNotesFillTheFirstThreeEntries",
     nullptr,
     nullptr,
     {Select(kQ), Note(60), Note(64), Note(67)},
     "[Q]\r\n1=60\r\n2=64\r\n3=67\r\n",
     Entries({"60", "64", "67"}),
     3,
     3,
     kQSelected,
     Focus::Window},
    {"TheNinthWhiteNoteOverwritesEntryEight",
     nullptr,
     nullptr,
     {Select(kQ), Note(60), Note(62), Note(64), Note(65), Note(67), Note(69), Note(71), Note(72),
      Note(74)},
     "[Q]\r\n1=60\r\n2=62\r\n3=64\r\n4=65\r\n5=67\r\n6=69\r\n7=71\r\n8=74\r\n",
     Entries({"60", "62", "64", "65", "67", "69", "71", "74"}),
     -1,
     7,
     kQSelected,
     Focus::Window},
    {"TheNinthBlackNoteOverwritesEntryEight",
     nullptr,
     nullptr,
     {Select(kQ), Note(61), Note(63), Note(66), Note(68), Note(70), Note(73), Note(75), Note(78),
      Note(80)},
     "[Q]\r\n1=61\r\n2=63\r\n3=66\r\n4=68\r\n5=70\r\n6=73\r\n7=75\r\n8=80\r\n",
     Entries({"61", "63", "66", "68", "70", "73", "75", "80"}),
     -1,
     7,
     kQSelected,
     Focus::Window},
    {"AClickedLineIsWhereTheNextNoteGoes",
     nullptr,
     nullptr,
     {Select(kQ), Line(5), Note(60)},
     "[Q]\r\n6=60\r\n",
     Entries({"none", "none", "none", "none", "none", "60"}),
     6,
     6,
     kQSelected,
     Focus::Window},
    {"AnotherKeyStartsAtItsFirstEntry",
     nullptr,
     nullptr,
     {Select(kQ), Note(60), Select(kW), Note(62)},
     "[Q]\r\n1=60\r\n[W]\r\n1=62\r\n",
     Entries({"62"}),
     1,
     1,
     "Selected Key:   W",
     Focus::Window},
    {"ClearEntryOnEntryThreeStepsBackToEntryTwo",
     "[Q]\n1=60\n2=64\n3=67\n4=72\n",
     nullptr,
     {Select(kQ), Line(2), kClearEntry},
     "[Q]\n1=60\n2=64\n3=\n4=72\n",
     Entries({"60", "64", "none", "72"}),
     1,
     1,
     kQSelected,
     Focus::EntryList},
    {"ClearEntryOnEntryOneStaysThere",
     "[Q]\n1=60\n2=64\n",
     nullptr,
     {Select(kQ), kClearEntry},
     "[Q]\n1=\n2=64\n",
     Entries({"none", "64"}),
     0,
     0,
     kQSelected,
     Focus::Window},
    {"ClearAllThisKeyReturnsToEntryOne",
     "[Q]\n1=60\n2=64\n[W]\n1=62\n",
     nullptr,
     {Select(kQ), Line(3), kClearAllThisKey},
     "[Q]\n1=\n2=\n3=\n4=\n5=\n6=\n7=\n8=\n[W]\n1=62\n",
     kEightNone,
     0,
     0,
     kQSelected,
     Focus::EntryList},
    {"ClearAllKeysKeepsTheKeySelected",
     "[Q]\n1=60\n",
     nullptr,
     {Select(kQ), Note(64), kClearAllKeys},
     std::nullopt,
     kEightNone,
     0,
     0,
     kQSelected,
     Focus::Window},
    {"RestoreDefaultSelectsTheKeyAgain",
     "[Q]\n1=50\n2=51\n",
     "[Q]\n1=60\n3=67\n",
     {Select(kQ), Line(4), kRestoreDefault},
     "[Q]\n1=60\n2=51\n3=67\n",
     Entries({"60", "51", "67"}),
     0,
     0,
     kQSelected,
     Focus::Window},
    {"RestoreDefaultWithNoKeySelectedChangesOnlyTheFile",
     "[Q]\n1=50\n",
     "[Q]\n1=60\n",
     {kRestoreDefault},
     "[Q]\n1=60\n",
     {},
     -1,
     0,
     kIdle,
     Focus::None},
    {"ClearAllKeysWithNoKeySelectedStaysIdle",
     nullptr,
     nullptr,
     {kClearAllKeys},
     std::nullopt,
     {},
     -1,
     0,
     kIdle,
     Focus::None},
    {"TheKeypadPointStoresIntoTheUnnamedSection",
     nullptr,
     nullptr,
     {Select(kKeypadPoint), Note(45)},
     "[]\r\n1=45\r\n",
     Entries({"45"}),
     1,
     1,
     "Selected Key:   ",
     Focus::Window},
    {"NothingIsStoredBeforeAKeyIsSelected",
     "[Q]\n1=60\n",
     nullptr,
     {Note(64), kClearEntry, kClearAllThisKey, Note(65)},
     "[Q]\n1=60\n",
     {},
     -1,
     0,
     kIdle,
     Focus::None},
    {"NothingIsStoredAfterExitKeyMap",
     nullptr,
     nullptr,
     {Select(kQ), Note(60), kExitKeyMap, Note(64), kClearEntry, kClearAllThisKey},
     "[Q]\r\n1=60\r\n",
     {},
     -1,
     1,
     kIdle,
     Focus::Window,
     true},
    {"KeyCodeZeroSelectsNothing",
     nullptr,
     nullptr,
     {Select(0), Note(60)},
     "",
     {},
     -1,
     0,
     kIdle,
     Focus::None},
};

class EditorScriptTest : public KeyMapEditorTest,
                         public ::testing::WithParamInterface<ScriptCase> {};

// The fixture has already built the editor and the map file object when the files are written
// here, so the expected lines also require the map to be read on use and not only at construction.
TEST_P(EditorScriptTest, StoresAndShows) {
    const ScriptCase& c = GetParam();
    if (c.mapBefore != nullptr) {
        folder.Write("KeyMap.ini", c.mapBefore);
    }
    if (c.defaultMap != nullptr) {
        folder.Write("default", c.defaultMap);
    }
    for (const Step& step : c.steps) {
        Run(step);
    }
    if (c.mapAfter) {
        if (c.mapAfter->empty()) {
            // An empty expectation is stricter than an empty file: a note played with no key
            // selected must not even create the map.
            EXPECT_FALSE(std::filesystem::exists(folder / "KeyMap.ini"));
        } else {
            EXPECT_EQ(folder.Read("KeyMap.ini"), *c.mapAfter);
        }
    }
    EXPECT_EQ(view.lines, c.lines);
    EXPECT_EQ(view.selectedLine, c.selectedLine);
    EXPECT_EQ(editor.currentEntry(), c.currentEntry);
    EXPECT_EQ(view.caption, c.caption);
    EXPECT_EQ(view.focus, c.focus);
    EXPECT_EQ(view.hidden, c.hidden);
    // Nothing in these scripts makes the map read-only, so no step may raise the notice.
    EXPECT_EQ(view.notice, "");
    // A key is selected exactly while the caption names one.
    EXPECT_EQ(editor.programming(), c.caption != kIdle);
    // Code 0 stands for no key, which is why Select(0) has to end in the same state as selecting
    // nothing.
    EXPECT_EQ(editor.selectedKey() != 0, c.caption != kIdle);
    EXPECT_EQ(editor.lastSelectedKey(), editor.selectedKey());
}

INSTANTIATE_TEST_SUITE_P(Scripts, EditorScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// The script table does not compare the file after ClearAllKeys, so the entries are read back
// here. The section with the empty name, where the keypad point stores its notes, must be emptied
// too, and -1 is the reading for an entry without a note.
TEST_F(KeyMapEditorTest, ClearAllKeysEmptiesEveryKeyAndShowsTheSelectedOne) {
    folder.Write("KeyMap.ini", "[Q]\n1=60\n[W]\n1=62\n[]\n1=45\n");
    editor.SelectKey(kQ);
    editor.ClearAllKeys();
    for (const char* name : {"Q", "W", ""}) {
        EXPECT_EQ(keyMap.ReadKeyEntry(name, 1), -1) << name;
    }
    EXPECT_EQ(editor.selectedKey(), kQ);
}

// Messages are hex bytes: for note 60, 90 3C 7F is a note-on at full velocity and 80 3C 00 the
// note-off. A speaker case expects only the note-off in midi, and a MIDI case only a Stop in
// tones.
struct SoundCase {
    const char* name;
    bool speaker;
    int note;
    Strings midi;                               // down, then up
    std::vector<RecordingToneOut::Kind> tones;  // down, then up
    float frequencyHz;                          // of the tone started, if any
};

const SoundCase kSounds[] = {
    {"WhiteKeyOverMidi", false, 60, {"90 3C 7F", "80 3C 00"}, {RecordingToneOut::Kind::Stop}, 0},
    {"BlackKeyOverMidi", false, 61, {"90 3D 7F", "80 3D 00"}, {RecordingToneOut::Kind::Stop}, 0},
    {"WhiteKeyOnTheSpeaker",
     true,
     60,
     {"80 3C 00"},
     {RecordingToneOut::Kind::Start, RecordingToneOut::Kind::Stop},
     262},
    {"BlackKeyOnTheSpeaker",
     true,
     30,
     {"80 1E 00"},
     {RecordingToneOut::Kind::Start, RecordingToneOut::Kind::Stop},
     52},
};

class EditorSoundTest : public KeyMapEditorTest, public ::testing::WithParamInterface<SoundCase> {};

// The release silences both outputs whatever the mode.
TEST_P(EditorSoundTest, AKeySoundsWhileHeldAndLightsItsKey) {
    // No key is selected here, so this also shows that the on-screen keys sound and light up while
    // nothing is being programmed.
    const SoundCase& c = GetParam();
    state.pcSpeakerMode = c.speaker;
    const int key = NoteToKeyIndex(c.note);
    editor.PianoKeyDown(key);
    EXPECT_EQ(keys.lit, (std::set<int>{c.note}));
    editor.PianoKeyUp(key);
    EXPECT_TRUE(keys.lit.empty());

    EXPECT_EQ(backend.MessageHex(), c.midi);
    // Has to stop the test on a mismatch, because the loop and the front() call below index into
    // the recorded calls.
    ASSERT_EQ(tone.calls().size(), c.tones.size());
    for (std::size_t i = 0; i < c.tones.size(); ++i) {
        EXPECT_EQ(tone.calls()[i].kind, c.tones[i]) << i;
    }
    // Over MIDI the first tone call is a Stop, so the 0 in those cases is not compared.
    if (c.speaker) {
        EXPECT_EQ(tone.calls().front().frequencyHz, c.frequencyHz);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, EditorSoundTest, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Note 60 moves the cursor to 1 and the press of 64 moves it to 2 with no release, so a press
// alone advances it. Leaving must neither reset the cursor nor put out the light of the key still
// held, but it does forget the selected key.
TEST_F(KeyMapEditorTest, ExitKeepsTheCursorAndTheLitKeys) {
    editor.SelectKey(kQ);
    Play(60);
    editor.PianoKeyDown(NoteToKeyIndex(64));  // still held
    editor.ExitKeyMap();
    EXPECT_EQ(editor.currentEntry(), 2);
    EXPECT_EQ(keys.lit, (std::set<int>{64}));
    EXPECT_EQ(editor.lastSelectedKey(), 0);
}

// The default still reaches the map, but leaving has set the last selected key to 0, so there is
// no key for the restore to select again.
TEST_F(KeyMapEditorTest, RestoreAfterExitSelectsNothing) {
    folder.Write("default", "[Q]\n1=60\n");
    editor.SelectKey(kQ);
    editor.ExitKeyMap();
    editor.RestoreDefault();
    EXPECT_EQ(keyMap.ReadKeyEntry("Q", 1), 60);
    EXPECT_EQ(view.caption, kIdle);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_FALSE(editor.programming());
}

// A map that may not be written: every change the user makes is refused and the file stays
// byte for byte; the list goes on showing what the file holds, the cursor moves as it always
// does, and the notice tells that the change was not saved.
struct RefusedCase {
    const char* name;
    std::vector<Step> steps;
    Strings lines;
};

// Each step would alter the list if it went through: Note(67) aims at entry 1, which must go on
// showing 60, and Line(1) with ClearEntry aims at the 64. The last case has no list to show, yet
// the notice must still appear.
const RefusedCase kRefused[] = {
    {"PlayedNote", {Select(kQ), Note(67)}, Entries({"60", "64"})},
    {"ClearEntry", {Select(kQ), Line(1), kClearEntry}, Entries({"60", "64"})},
    {"ClearAllThisKey", {Select(kQ), kClearAllThisKey}, Entries({"60", "64"})},
    {"ClearAllKeys", {Select(kQ), kClearAllKeys}, Entries({"60", "64"})},
    {"RestoreDefault", {Select(kQ), kRestoreDefault}, Entries({"60", "64"})},
    {"RestoreDefaultWithNoKeySelected", {kRestoreDefault}, {}},
};

class EditorRefusedTest : public KeyMapEditorTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(EditorRefusedTest, KeepsTheMapAndSaysTheChangeWasNotSaved) {
    const std::string map = "; mine\n[Q]\n1=60\n2=64\n";
    // Owner read replaces all other permissions, so the editor can still load the map but not
    // write it.
    std::filesystem::permissions(folder.Write("KeyMap.ini", map),
                                 std::filesystem::perms::owner_read);
    // Differs from the map in entries 1 and 3, so a restore that got through would show in both
    // the file and the list.
    folder.Write("default", "[Q]\n1=50\n3=55\n");
    for (const Step& step : GetParam().steps) {
        Run(step);
    }
    // The comment line and the bare LF line ends are part of the comparison, so rewriting the same
    // entries in another form would fail as well.
    EXPECT_EQ(folder.Read("KeyMap.ini"), map);
    EXPECT_EQ(view.lines, GetParam().lines);
    EXPECT_EQ(view.notice, kNotSavedNotice);
}

INSTANTIATE_TEST_SUITE_P(Changes, EditorRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyMapEditorTest, TheNoticeGoesWhenAChangeIsSavedAgainAndOnExit) {
    const auto file = folder.Write("KeyMap.ini", "[Q]\n1=60\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    editor.SelectKey(kQ);
    Play(62);
    ASSERT_EQ(view.notice, kNotSavedNotice);
    // The refused 62 still moved the cursor from 0 to 1, though entry 1 keeps its 60.
    EXPECT_EQ(editor.currentEntry(), 1);

    // Adds the write permission to the existing one. Replacing the set would take away the read
    // permission that showing the entries depends on.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Goes to entry 2, where the refused note left the cursor. The list then holds 60 and 64: the
    // 62 is not stored later.
    Play(64);
    EXPECT_EQ(view.notice, "");
    EXPECT_EQ(view.lines, Entries({"60", "64"}));

    // Raises the notice a second time, so that its removal below is due to leaving and not to a
    // successful save.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    editor.ClearAllKeys();
    ASSERT_EQ(view.notice, kNotSavedNotice);
    editor.ExitKeyMap();
    EXPECT_EQ(view.notice, "");
}

// Nothing to restore is no failure: a missing default changes nothing and tells nothing.
TEST_F(KeyMapEditorTest, RestoreWithoutADefaultKeepsTheMapWithoutANotice) {
    folder.Write("KeyMap.ini", "[Q]\n1=60\n");
    editor.SelectKey(kQ);
    editor.RestoreDefault();
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\n1=60\n");
    EXPECT_EQ(view.lines, Entries({"60"}));
    EXPECT_EQ(view.notice, "");
}

// The name is the one on disk. Both spellings must be found, so the search cannot depend on upper
// or lower case.
struct HelpCase {
    const char* name;
    const char* fileInFolder;  // nullptr: none
    bool opens;
};

const HelpCase kHelpCases[] = {
    {"ReadMeBesideTheProgram", "ReadMe.txt", true},
    {"ReadMeInCapitals", "README.TXT", true},
    {"NoReadMe", nullptr, false},
};

class EditorHelpTest : public KeyMapEditorTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(EditorHelpTest, OpensTheReadMeWhenItIsThere) {
    const HelpCase& c = GetParam();
    if (c.fileInFolder != nullptr) {
        folder.Write(c.fileInFolder, "Rollavox\r\n");
    }
    editor.Help();
    if (c.opens) {
        // Paths compare by their text, so the editor must hand over the name as it is spelled on
        // disk: README.TXT, not ReadMe.txt.
        EXPECT_EQ(opened, (std::vector<std::filesystem::path>{folder / c.fileInFolder}));
    } else {
        EXPECT_TRUE(opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EditorHelpTest, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyMapEditorTest, AReadMeFolderIsNotOpened) {
    // A folder of that name passes a plain test for existence, so the editor has to check that it
    // found a file.
    std::filesystem::create_directory(folder / "ReadMe.txt");
    editor.Help();
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace rollavox
