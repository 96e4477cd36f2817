// The built program on the command line: a song converted without any window system, what it
// says and the status it ends with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "import/SongImport.h"
#include "support/ScopedEnvironment.h"
#include "support/SmfBuilder.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;

// Runs the built binary as a separate process and compares its exit status, what it prints on each
// stream and the files it leaves behind with a table of cases. The fixture fills a temporary
// folder with four small inputs made by the builders below, and points the data home at another
// temporary folder through the environment the child inherits. For a successful import the table
// holds no expected text: the test process does the same import itself and describes the result.
// The last tests call the parser directly instead, because these arguments ask for a start of the
// windows.
struct Outcome {
    // Stays -1 when the process cannot be started, a value that matches no case's expected 0, 1 or
    // 2.
    int status = -1;
    std::string out;
    std::string errors;
};

// A file that cannot be opened reads as an empty string, so a comparison with real content fails
// rather than passing unnoticed.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the program to its end with what it prints and what it complains of kept apart.
Outcome RunProgram(const std::vector<std::string>& arguments, const testing::TempFolder& logs) {
    // Files rather than pipes take the output: the parent only waits until the child ends, and a
    // child that filled a pipe nobody reads would block for good.
    const fs::path out = logs / "out";
    const fs::path errors = logs / "errors";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The first argument is by convention the program's own path, so the caller's arguments start
    // at the second place.
    std::vector<std::string> all{ROLLAVOX_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    // The loop takes references because argv keeps pointers into these strings. Copies would leave
    // the pointers dangling, and `all` must not change between here and the spawn.
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer; the extra place reserved
    // above is for it.
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    // posix_spawn returns an error number, with 0 for success. Passing environ gives the child
    // this process's environment as it stands now, including what the fixture has changed.
    if (posix_spawn(&pid, ROLLAVOX_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gets 128 plus the signal number, as in a shell: signal 11
        // gives 139. A crash therefore cannot be mistaken for one of the expected statuses.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = ReadFile(out);
    outcome.errors = ReadFile(errors);
    return outcome;
}

std::string AsText(const testing::Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Two notes, each held for 480 ticks, which is one quarter note and half a second at this tempo.
// The test builds the song again after the run to compare bytes, so every call must give the same
// result.
std::string GoodSong() {
    testing::SmfBuilder smf(1, 480);
    smf.AddTrack().TrackName(0, "Greeting").Tempo(0, 500000);
    smf.AddTrack()
        .Lyric(0, "Hel")
        .NoteOn(0, 0, 72)
        .NoteOff(480, 0, 72)
        .Lyric(0, "lo")
        .NoteOn(0, 0, 76)
        .NoteOff(480, 0, 76);
    return AsText(smf.Build());
}

// A well-formed file with a name, a tempo and lyrics but no note events, so that the import is
// refused for its lack of notes and not for its format.
std::string SilentSong() {
    testing::SmfBuilder smf(1, 480);
    smf.AddTrack().TrackName(0, "Silence").Tempo(0, 500000);
    smf.AddTrack().Lyric(0, "words").Lyric(480, "alone");
    return AsText(smf.Build());
}

// A track that begins with data bytes and no status to give them a meaning.
std::string DamagedSong() {
    testing::SmfBuilder smf(1, 480);
    smf.AddTrack().Tempo(0, 500000);
    // 0x3C and 0x40 are both below 0x80, so neither can be a status byte, and no earlier event in
    // this track leaves a running status they could belong to.
    smf.AddTrack().Raw({0x00, 0x3C, 0x40}).NoteOff(480, 0, 60);
    return AsText(smf.Build());
}

// Lists folders as well as files, at every depth, with paths relative to the folder. That is why a
// case expecting one song also names "rollavox" and "rollavox/songs".
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files.push_back(fs::relative(entry.path(), folder).string());
    }
    // Directory iteration has no fixed order, so the list is sorted to be comparable. Expected
    // lists must follow byte order: ".sources" comes before "song.rvx" because a dot sorts before
    // letters.
    std::sort(files.begin(), files.end());
    return files;
}

// Paths in a case: "in/" is the folder of the user's songs, "out/" a folder to write into.
struct CommandCase {
    // Also becomes the end of the test's name, so it must be unique in the table and made of
    // characters GoogleTest accepts there, without spaces.
    const char* name;
    std::vector<std::string> arguments;
    // In this table 0 is success, 1 an import that was refused and 2 a command line that was not
    // accepted; the test makes further checks for 1 and 2.
    int status;
    // The first line printed, or of the complaints; "roll" stands for what the import describes.
    std::string out;
    std::string errors;
    // What is in the data home and in out/ afterwards.
    std::vector<std::string> written;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const CommandCase& call, std::ostream* out) {
    *out << call.name;
}

class CommandLineCall : public ::testing::TestWithParam<CommandCase> {
  protected:
    CommandLineCall() {
        in.Write("song.mid", GoodSong());
        in.Write("text.mid", "This is not a MIDI file, only words.\n");
        in.Write("damaged.mid", DamagedSong());
        in.Write("silent.kar", SilentSong());
    }
    // The table is built before any temporary folder exists, so its paths carry a prefix that is
    // replaced here: "in/song.mid" loses three characters and becomes song.mid inside the input
    // folder. Arguments without a prefix, such as "first.rvx", pass unchanged.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> arguments;
        for (std::string argument : GetParam().arguments) {
            if (argument.starts_with("in/")) {
                argument = (in / argument.substr(3)).string();
            } else if (argument.starts_with("out/")) {
                argument = (out / argument.substr(4)).string();
            }
            arguments.push_back(argument);
        }
        return arguments;
    }
    // What the import says of the good song written there.
    std::string Described(const fs::path& roll) const {
        // The comparison import writes to a folder of its own, so it adds nothing to the data home
        // or out/, whose contents are checked afterwards. Only the description names `roll`, the
        // place the child was to write to.
        testing::TempFolder aside;
        const auto made = ImportSong(in / "song.mid", aside / "song.rvx");
        if (!std::holds_alternative<ImportSummary>(made)) {
            ADD_FAILURE() << std::get<ImportFailure>(made).message;
            return {};
        }
        return DescribeImport(std::get<ImportSummary>(made), roll) + "\n";
    }

    testing::TempFolder in;
    testing::TempFolder out;
    testing::TempFolder dataHome;
    testing::TempFolder logs;
    // No window system at all: the program must not need one.
    ScopedEnvironment noDisplay{"DISPLAY", std::nullopt};
    ScopedEnvironment noWayland{"WAYLAND_DISPLAY", std::nullopt};
    // Cleared so that a platform chosen in the surrounding environment, such as offscreen, cannot
    // stand in for the missing window system.
    ScopedEnvironment noPlatform{"QT_QPA_PLATFORM", std::nullopt};
    // Must stay declared after dataHome: members are initialised in the order of declaration, and
    // this one reads the folder's path.
    ScopedEnvironment data{"XDG_DATA_HOME", dataHome.path().string()};
};

TEST_P(CommandLineCall, SaysWhatItDidAndEndsWithItsStatus) {
    const CommandCase& call = GetParam();
    const Outcome outcome = RunProgram(Arguments(), logs);
    EXPECT_EQ(outcome.status, call.status) << outcome.errors;

    const fs::path songs = dataHome / "rollavox" / "songs";
    if (call.out == "roll") {
        // Here the whole output is compared, not just the first line. The argument count tells
        // where the roll goes: "--import" and a file make two, so the song folder is expected;
        // adding "--output" and its path makes four, so out/mine.rvx is.
        EXPECT_EQ(outcome.out,
                  Described(call.arguments.size() > 2 ? out / "mine.rvx" : songs / "song.rvx"));
    } else {
        // When nothing ends in a newline, find gives npos and substr returns the whole text, so
        // empty output compares equal to an empty expectation.
        EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n')), call.out);
    }
    EXPECT_EQ(outcome.errors.substr(0, outcome.errors.find('\n')), call.errors);
    if (call.status == 1) {
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
            << "one line: " << outcome.errors;
    }
    if (call.status == 2) {
        EXPECT_NE(outcome.errors.find("Usage: rollavox"), std::string::npos);
    }

    // Data home entries come first and those of out/ follow with their prefix, without a further
    // sort, so a case's list must keep that order. An empty list means that not even a folder was
    // created.
    std::vector<std::string> written = FilesUnder(dataHome.path());
    for (const std::string& file : FilesUnder(out.path())) {
        written.push_back("out/" + file);
    }
    EXPECT_EQ(written, call.written);
    // Checked after every case, but it matters most for the one that names the source song as its
    // own output.
    EXPECT_EQ(ReadFile(in / "song.mid"), GoodSong());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CommandLineCall,
    ::testing::Values(
        CommandCase{
            "IntoTheSongFolder",
            {"--import", "in/song.mid"},
            0,
            "roll",
            "",
            {"rollavox", "rollavox/songs", "rollavox/songs/.sources", "rollavox/songs/song.rvx"}},
        CommandCase{"ToTheOutputGiven",
                    {"--import", "in/song.mid", "--output", "out/mine.rvx"},
                    0,
                    "roll",
                    "",
                    {"out/mine.rvx"}},
        CommandCase{"NotAMidiFile",
                    {"--import", "in/text.mid"},
                    1,
                    "",
                    "rollavox: This is not a MIDI file.",
                    {}},
        CommandCase{
            "Damaged",
            {"--import", "in/damaged.mid", "--output", "out/mine.rvx"},
            1,
            "",
            "rollavox: The MIDI file is damaged: a track starts in the middle of a message.",
            {}},
        CommandCase{"NoNotes",
                    {"--import", "in/silent.kar"},
                    1,
                    "",
                    "rollavox: The MIDI file holds no notes to play.",
                    {}},
        CommandCase{"Missing",
                    {"--import", "in/missing.mid"},
                    1,
                    "",
                    "rollavox: The file could not be opened.",
                    {}},
        CommandCase{"OverItsOwnSource",
                    {"--import", "in/song.mid", "--output", "in/song.mid"},
                    1,
                    "",
                    "rollavox: The roll would take the place of the file it is made from.",
                    {}},
        CommandCase{"UnknownOption",
                    {"--play", "in/song.mid"},
                    2,
                    "",
                    "rollavox: unknown option --play",
                    {}},
        CommandCase{"TwoSongs",
                    {"first.rvx", "second.rvx"},
                    2,
                    "",
                    "rollavox: unexpected argument second.rvx",
                    {}},
        CommandCase{"ASongBesideAnImport",
                    {"--import", "in/song.mid", "other.rvx"},
                    2,
                    "",
                    "rollavox: unexpected argument other.rvx",
                    {}},
        CommandCase{
            "ImportWithoutAFile", {"--import"}, 2, "", "rollavox: --import needs a file name", {}},
        CommandCase{"OutputWithoutImport",
                    {"--output", "out/mine.rvx"},
                    2,
                    "",
                    "rollavox: --output goes with --import",
                    {}},
        CommandCase{
            "ResetWithImport",
            {"--reset-settings", "--import", "in/song.mid"},
            2,
            "",
            "rollavox: --reset-settings goes with a start of the windows, not with --import",
            {}},
        CommandCase{"ResetTwice",
                    {"--reset-settings", "--reset-settings"},
                    2,
                    "",
                    "rollavox: --reset-settings is given twice",
                    {}},
        CommandCase{"MakeSongWithImport",
                    {"--make-song", "--import", "in/song.mid"},
                    2,
                    "",
                    "rollavox: --make-song goes with a start of the windows, not with --import",
                    {}},
        CommandCase{"MakeSongWithASong",
                    {"--make-song", "first.rvx"},
                    2,
                    "",
                    "rollavox: --make-song opens no song: first.rvx",
                    {}},
        CommandCase{"MakeSongTwice",
                    {"--make-song", "--make-song"},
                    2,
                    "",
                    "rollavox: --make-song is given twice",
                    {}},
        CommandCase{"Help", {"--help"}, 0, "Usage: rollavox [--reset-settings]", "", {}},
        CommandCase{"Version", {"--version"}, 0, "rollavox " ROLLAVOX_VERSION, "", {}},
        CommandCase{"VersionBeforeASong",
                    {"--version", "in/song.mid"},
                    0,
                    "rollavox " ROLLAVOX_VERSION,
                    "",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineHelp, NamesEveryOption) {
    testing::TempFolder logs;
    const Outcome outcome = RunProgram({"--help"}, logs);
    // The last entry is not an option: it looks for the song argument, standing after a bracketed
    // option in the usage text. The list is kept by hand, so a new option is checked only once it
    // is added here.
    for (const char* option : {"--reset-settings", "--make-song", "--import", "--output", "--help",
                               "--version", "] SONG"}) {
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
}

TEST(CommandLineParse, ResetSettingsGoesWithAStartOfTheWindows) {
    // The parser is given the arguments without the program's name in front, unlike the argv built
    // for the child process.
    const char* const arguments[] = {"--reset-settings"};
    const CommandLine command = ParseCommandLine(arguments);
    EXPECT_EQ(command.action, CommandLine::Action::StartWindows);
    EXPECT_TRUE(command.resetSettings);
    EXPECT_FALSE(ParseCommandLine({}).resetSettings);
}

TEST(CommandLineParse, MakeSongGoesWithAStartOfTheWindows) {
    // Both options are given together to show that neither replaces the other; the empty command
    // line below shows that makeSong is off unless asked for.
    const char* const arguments[] = {"--reset-settings", "--make-song"};
    const CommandLine command = ParseCommandLine(arguments);
    EXPECT_EQ(command.action, CommandLine::Action::StartWindows);
    EXPECT_TRUE(command.makeSong);
    EXPECT_TRUE(command.resetSettings);
    EXPECT_FALSE(ParseCommandLine({}).makeSong);
}

}  // namespace
}  // namespace rollavox
