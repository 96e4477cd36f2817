#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileStore.h"

namespace rollavox {

// One thing the program remembers between runs: its key in the file, what the program holds now,
// and how a remembered text is given back.
struct RememberedValue {
    std::string key;
    std::function<std::string()> current;
    // Gives the text back through the path the user's own action takes; false, changing nothing,
    // when the text is no value it can take. Empty for a value taken elsewhere (the output
    // device, at the first open).
    std::function<bool(std::string_view)> restore;
};

// A whole number from lowest to highest, written in decimal.
RememberedValue RememberNumber(std::string key, int lowest, int highest,
                               std::function<int()> current, std::function<void(int)> restore);

struct RememberedSettingsParts {
    ProfileStore& store;
    // The settings file; empty: nothing is read or written.
    std::filesystem::path file;
    // One line for the user, on the console.
    std::function<void(const std::string&)> tell;
    const MonotonicClock& clock;
    // Coalesces the writes of changes that come in quick succession.
    OneShotTimer& saveTimer;
};

// What the user set, kept in the program's own settings file ([Settings] of an INI file). Only
// the values that changed during the run are written, each write an atomic replacement of the
// file, so a value that could not be used (a port not connected this time) stays remembered
// until the user sets another.
class RememberedSettings {
  public:
    static constexpr std::string_view kSection = "Settings";
    // A change is written this long after it, together with whatever changed meanwhile.
    static constexpr std::chrono::milliseconds kSaveDelay{500};
    // The first line of a new file, for whoever opens it.
    static constexpr std::string_view kHeading =
        "; What Rollavox remembers from one run to the next; rollavox --reset-settings forgets "
        "it.\n";

    explicit RememberedSettings(RememberedSettingsParts parts);

    // Values are given back in the order they are added.
    void Add(RememberedValue value);

    // Reads the file. One that cannot be read is neither used nor ever written this run.
    void Load();
    // Removes the file, so the run starts from the defaults; a file that cannot be removed is
    // left alone and not written this run.
    void Forget();
    // The remembered text of a key; nothing when absent.
    std::optional<std::string> Remembered(std::string_view key) const;
    // Notes a remembered value the program could not use, for the one line `Restore` tells.
    void NotUsed(std::string_view key, std::string_view why);
    // Gives back every remembered value that has a restore; tells in one line what was not used.
    // What the program then holds is taken as written.
    void Restore();

    // Something may have changed: written within kSaveDelay.
    void Changed();
    // Writes now what changed; nothing when nothing did. Told once per run when it fails.
    void Save();

    const std::filesystem::path& file() const { return parts_.file; }

  private:
    // Each value's text, in the order of the values.
    std::vector<std::pair<std::string, std::string>> Current() const;

    RememberedSettingsParts parts_;
    std::vector<RememberedValue> values_;
    std::optional<ProfileDocument> document_;
    std::vector<std::string> notUsed_;
    // What the file holds of each value; nothing before `Restore`, so an end during the start
    // never writes the defaults over what the user set.
    std::optional<std::map<std::string, std::string>> written_;
    bool writable_ = true;
    bool failureTold_ = false;
    bool saveArmed_ = false;
};

}  // namespace rollavox
