/*
 * Turns the program's arguments into one CommandLine value and carries out the actions that need
 * no window. ParseCommandLine reads from left to right and stops at the first mistake, which comes
 * back as a Misuse action with its message. RunWithoutWindows takes the value and either does the
 * work and gives an exit code, or gives nothing, which tells the caller to start the windows. Text
 * goes to the streams it is handed, so results and complaints stay apart.
 */
#include "app/CommandLine.h"

#include <ostream>
#include <string_view>
#include <variant>

#include "import/SongImport.h"
#include "lyrics/SongFolder.h"

namespace rollavox {
namespace {

// Exit codes for scripts: a conversion that failed can be told from a command line that was wrong.
constexpr int kDone = 0;
constexpr int kNotConverted = 1;
constexpr int kWrongUse = 2;

CommandLine Misuse(std::string problem) {
    return CommandLine{.action = CommandLine::Action::Misuse, .problem = std::move(problem)};
}

// Goes to the output stream for --help and to the error stream after a misuse. The song folder is
// passed in so the text names the one really used.
void ShowUsage(std::ostream& to, const std::filesystem::path& songFolder) {
    to << "Usage: rollavox [--reset-settings]\n"
          "       rollavox [--reset-settings] SONG\n"
          "       rollavox [--reset-settings] --make-song\n"
          "       rollavox --import SONG.mid [--output SONG.rvx]\n"
          "\n"
          "Without options, Rollavox opens its windows with the settings of its last run.\n"
          "With a SONG (.rvx, .mid, .midi, .kar), it opens its main window with that song, or\n"
          "the copy of Rollavox already running opens it.\n"
          "\n"
          "  --reset-settings  forget the settings of earlier runs (device, speaker,\n"
          "                    instrument, sliders, tempo, OPEN's folder, test range)\n"
          "                    and open the windows with the defaults\n"
          "  --make-song       open the Song Maker, to record a new song and its words\n"
          "  --import FILE     convert a MIDI or karaoke file (.mid, .midi, .kar) to a song\n"
          "                    roll, say what was made and end, without opening a window\n"
          "  --output ROLL     where the roll goes; without it, the song folder\n"
          "                    "
       << songFolder.string()
       << "\n"
          "  --help            show this text\n"
          "  --version         show the version of Rollavox\n";
}

struct Converted {
    std::filesystem::path roll;
    ImportSummary summary;
};

std::variant<Converted, ImportFailure> Convert(const CommandLine& command,
                                               const std::filesystem::path& songFolder) {
    // Without --output the song folder chooses the roll's place, and the path it chose is handed
    // back to be reported.
    if (!command.output) {
        auto imported = SongFolder(songFolder).Import(command.source);
        if (auto* failure = std::get_if<ImportFailure>(&imported)) {
            return std::move(*failure);
        }
        auto& song = std::get<ImportedSong>(imported);
        return Converted{std::move(song.roll), std::move(song.summary)};
    }
    std::error_code error;
    // Compares the files themselves, not their spelling, so a.mid and ./a.mid count as the same,
    // as does a link. A roll that does not exist yet makes the test false through the error_code
    // form, and the import goes on.
    if (std::filesystem::equivalent(command.source, *command.output, error)) {
        return ImportFailure{"The roll would take the place of the file it is made from."};
    }
    auto imported = ImportSong(command.source, *command.output);
    if (auto* failure = std::get_if<ImportFailure>(&imported)) {
        return std::move(*failure);
    }
    return Converted{*command.output, std::move(std::get<ImportSummary>(imported))};
}

}  // namespace

// Expects the arguments without the program's name, which would otherwise be taken for a song.
CommandLine ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine command;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const std::string_view option(*argument);
        // Takes effect as soon as it is read: what follows is not checked, but a mistake before it
        // is still reported.
        if (option == "--help") {
            return CommandLine{.action = CommandLine::Action::Help};
        }
        if (option == "--version") {
            return CommandLine{.action = CommandLine::Action::Version};
        }
        if (option == "--reset-settings") {
            if (command.resetSettings) {
                return Misuse("--reset-settings is given twice");
            }
            command.resetSettings = true;
            continue;
        }
        if (option == "--make-song") {
            if (command.makeSong) {
                return Misuse("--make-song is given twice");
            }
            command.makeSong = true;
            continue;
        }
        // The first argument without a dash is the song. A second one falls through to the misuse
        // below as unexpected.
        if (!option.starts_with('-') && command.song.empty()) {
            command.song = *argument;
            continue;
        }
        const bool import = option == "--import";
        if (!import && option != "--output") {
            return Misuse(option.starts_with('-') ? "unknown option " + std::string(option)
                                                  : "unexpected argument " + std::string(option));
        }
        if (std::next(argument) == arguments.end()) {
            return Misuse(std::string(option) + " needs a file name");
        }
        // The next argument is taken as the file name whatever it looks like, so --import --output
        // reads a file called --output. The increment here skips it, and the loop's own moves on
        // to the next option.
        const std::filesystem::path file(*++argument);
        if (import ? command.action == CommandLine::Action::Import : command.output.has_value()) {
            return Misuse(std::string(option) + " is given twice");
        }
        if (import) {
            command.action = CommandLine::Action::Import;
            command.source = file;
        } else {
            command.output = file;
        }
    }
    // Combinations are checked after the loop, so the options may come in any order: --output
    // a.rvx --import a.mid is accepted.
    if (command.output && command.action != CommandLine::Action::Import) {
        return Misuse("--output goes with --import");
    }
    if (!command.song.empty() && command.action != CommandLine::Action::StartWindows) {
        return Misuse("unexpected argument " + command.song.string());
    }
    // Help and version have returned by now, so an action other than StartWindows can just be
    // Import, as the message says.
    if (command.makeSong && command.action != CommandLine::Action::StartWindows) {
        return Misuse("--make-song goes with a start of the windows, not with --import");
    }
    if (command.makeSong && !command.song.empty()) {
        return Misuse("--make-song opens no song: " + command.song.string());
    }
    if (command.resetSettings && command.action != CommandLine::Action::StartWindows) {
        return Misuse("--reset-settings goes with a start of the windows, not with --import");
    }
    return command;
}

// An empty result means the windows are to be started; a number is the exit code of work already
// done.
std::optional<int> RunWithoutWindows(const CommandLine& command,
                                     const std::filesystem::path& songFolder, std::ostream& out,
                                     std::ostream& errors) {
    switch (command.action) {
        case CommandLine::Action::StartWindows:
            return std::nullopt;
        case CommandLine::Action::Help:
            ShowUsage(out, songFolder);
            return kDone;
        case CommandLine::Action::Version:
            out << "rollavox " ROLLAVOX_VERSION "\n";
            return kDone;
        case CommandLine::Action::Misuse:
            errors << "rollavox: " << command.problem << "\n";
            ShowUsage(errors, songFolder);
            return kWrongUse;
        case CommandLine::Action::Import:
            // The one action whose work follows the switch, since it can still fail.
            break;
    }
    const auto converted = Convert(command, songFolder);
    if (const auto* failure = std::get_if<ImportFailure>(&converted)) {
        errors << "rollavox: " << failure->message << "\n";
        return kNotConverted;
    }
    const auto& made = std::get<Converted>(converted);
    out << DescribeImport(made.summary, made.roll) << "\n";
    return kDone;
}

}  // namespace rollavox
