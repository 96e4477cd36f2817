/*
 * Carries registered values between the program and one section of an INI file. Load parses the
 * file, and Restore hands each text to its value's callback, then takes a snapshot of what the
 * program holds. Changed arms a timer, and Save compares the current texts with the snapshot and
 * writes only the differences. Without a snapshot nothing is saved, and a file that cannot be read
 * or removed turns writing off for the run.
 */
#include "settings/RememberedSettings.h"

#include <charconv>

#include "profile/AtomicFile.h"

namespace rollavox {
namespace {

// The longest part of a remembered text shown on the console.
constexpr std::size_t kShownCharacters = 60;

// A file's text as one harmless console line: control characters become '?', long texts are cut.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, kShownCharacters)) {
        // Where char is signed, UTF-8 bytes are negative; without the cast they would count as
        // below 0x20 and become '?'.
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    if (text.size() > kShownCharacters) {
        shown += "...";
    }
    return shown;
}

}  // namespace

RememberedValue RememberNumber(std::string key, int lowest, int highest,
                               std::function<int()> current, std::function<void(int)> restore) {
    return RememberedValue{
        .key = std::move(key),
        .current = [current = std::move(current)] { return std::to_string(current()); },
        .restore =
            [lowest, highest, restore = std::move(restore)](std::string_view text) {
                int number = 0;
                const char* end = text.data() + text.size();
                const auto [stop, error] = std::from_chars(text.data(), end, number);
                // All of the text must be the number: "12x" stops before the end and is refused,
                // as is an empty text or one too large for an int. With a range of 0 to 127, "128"
                // parses but is refused here.
                if (error != std::errc{} || stop != end || number < lowest || number > highest) {
                    return false;
                }
                restore(number);
                return true;
            }};
}

RememberedSettings::RememberedSettings(RememberedSettingsParts parts)
    : parts_(std::move(parts)), writable_(!parts_.file.empty()) {
    // The handler captures this, so the object must stay at its address while the timer can fire.
    parts_.saveTimer.SetHandler([this] { Save(); });
}

void RememberedSettings::Add(RememberedValue value) {
    values_.push_back(std::move(value));
}

void RememberedSettings::Load() {
    std::error_code error;
    // A missing file leaves writable_ as it was, so the first save can create it.
    if (parts_.file.empty() || !std::filesystem::exists(parts_.file, error)) {
        return;
    }
    // Checked before it is opened: a named pipe or a device is never read.
    std::optional<std::string> bytes;
    if (std::filesystem::is_regular_file(parts_.file, error)) {
        bytes = ReadWholeFile(parts_.file);
    }
    if (!bytes) {
        parts_.tell("rollavox: " + parts_.file.string() +
                    " cannot be read (not a readable file, or over " +
                    std::to_string(kMaxProfileFileBytes / 1024 / 1024) +
                    " MB); the defaults are used and the file is left as it is");
        writable_ = false;
        return;
    }
    const bool blank = bytes->find_first_not_of(" \t\r\n") == std::string::npos;
    document_ = ProfileDocument::FromFileBytes(std::move(*bytes));
    bool any = false;
    // Looks only for keys already added, so the Add calls must come before Load. A blank file is
    // passed over silently; other text with no known key is noted for Restore to tell.
    for (const RememberedValue& value : values_) {
        any = any || document_->Find(kSection, value.key).has_value();
    }
    if (!any && !blank) {
        notUsed_.push_back("no [" + std::string(kSection) + "] values in it");
    }
}

void RememberedSettings::Forget() {
    std::error_code error;
    // The link itself is examined, not its target, so a symbolic link is removed without touching
    // the file it points to, even when that target is gone.
    const auto status = std::filesystem::symlink_status(parts_.file, error);
    if (parts_.file.empty() || !std::filesystem::exists(status)) {
        return;
    }
    // A directory, pipe or device is left in place and reported.
    const bool removable =
        std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status);
    if (!removable || !std::filesystem::remove(parts_.file, error)) {
        parts_.tell("rollavox: " + parts_.file.string() +
                    " could not be removed; the defaults are used this time");
        writable_ = false;
    }
}

std::optional<std::string> RememberedSettings::Remembered(std::string_view key) const {
    if (!document_) {
        return std::nullopt;
    }
    const auto text = document_->Find(kSection, key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void RememberedSettings::NotUsed(std::string_view key, std::string_view why) {
    std::string entry = std::string(key) + "=" + Printable(Remembered(key).value_or(""));
    if (!why.empty()) {
        entry += " (" + std::string(why) + ")";
    }
    notUsed_.push_back(std::move(entry));
}

void RememberedSettings::Restore() {
    for (const RememberedValue& value : values_) {
        const auto text = Remembered(value.key);
        // An absent key keeps the program's default, and a value without a restore is skipped
        // here. Only a text its callback refuses is noted.
        if (value.restore && text && !value.restore(*text)) {
            NotUsed(value.key, {});
        }
    }
    if (!notUsed_.empty()) {
        std::string line = "rollavox: not used from " + parts_.file.string() + ":";
        for (std::size_t i = 0; i < notUsed_.size(); ++i) {
            line += (i == 0 ? " " : ", ") + notUsed_[i];
        }
        parts_.tell(line);
        notUsed_.clear();
    }
    // Taken after the callbacks, so a refused text survives: if the file says 999 and the program
    // holds 100, the snapshot says 100, and 999 stays in the file until the value changes from
    // 100.
    const auto now = Current();
    written_.emplace(now.begin(), now.end());
}

void RememberedSettings::Changed() {
    // An armed timer is not pushed back: changes at 0 ms and 400 ms are both written at about 500
    // ms. Changes made before Restore arm nothing.
    if (!writable_ || !written_ || saveArmed_) {
        return;
    }
    saveArmed_ = true;
    parts_.saveTimer.ArmAt(parts_.clock.Now() + kSaveDelay);
}

void RememberedSettings::Save() {
    saveArmed_ = false;
    // Save may also be called directly, and cancelling keeps a pending timer from running it
    // again.
    parts_.saveTimer.Cancel();
    if (!writable_ || !written_) {
        return;
    }
    std::vector<ProfileWrite> writes;
    for (const auto& [key, text] : Current()) {
        if ((*written_)[key] != text) {
            writes.push_back({std::string(kSection), key, text});
        }
    }
    if (writes.empty()) {
        return;
    }
    std::error_code error;
    // The error is not examined, because a directory that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(parts_.file.parent_path(), error);
    // A new file starts with its heading, which also gives it the system's own line ends.
    const bool made =
        std::filesystem::exists(parts_.file, error) || WriteFileAtomically(parts_.file, kHeading);
    // The snapshot moves on only after a successful write, so values that failed still differ and
    // are tried again at the next save.
    if (made && parts_.store.WriteStrings(parts_.file, writes)) {
        for (const ProfileWrite& write : writes) {
            (*written_)[write.key] = write.value;
        }
    } else if (!failureTold_) {
        failureTold_ = true;
        parts_.tell("rollavox: the settings could not be saved in " + parts_.file.string() +
                    "; they hold until the program ends");
    }
}

std::vector<std::pair<std::string, std::string>> RememberedSettings::Current() const {
    std::vector<std::pair<std::string, std::string>> current;
    current.reserve(values_.size());
    for (const RememberedValue& value : values_) {
        current.emplace_back(value.key, value.current());
    }
    return current;
}

}  // namespace rollavox
