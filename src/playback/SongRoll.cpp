/*
 * Turns questions about a song into section and key lookups in the profile store, made anew at
 * each call. Section "0" is the header, "Words" and "Volume" are keyed by line or step number, and
 * a step's own section is named by its number, so step 0 would read the header.
 */
#include "playback/SongRoll.h"

#include <cstdint>
#include <limits>

namespace rollavox {
namespace {

constexpr long long kAbsent = SongRoll::kAbsent;
const std::string kHeader = "0";

// A value that does not fit its field cannot come from a valid roll; it reads as absent.
long long InRangeOrAbsent(long long value, long long low, long long high) {
    // Both bounds are allowed: for a 16-bit field 32767 passes, while 32768 becomes -1.
    return (value < low || value > high) ? kAbsent : value;
}

}  // namespace

int SongRoll::ReadInt16(const std::string& section, const std::string& key) {
    // The range is checked while the value is still long long, so the cast to int cannot change
    // it. A stored -1 cannot be told from an absent key.
    const long long value = store_.ReadInt(songPath_, section, key, kAbsent);
    return static_cast<int>(InRangeOrAbsent(value, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max()));
}

std::string SongRoll::ReadText(const std::string& section, const std::string& key,
                               const std::string& fallback, std::size_t capacity) {
    // The capacity is one more than the longest text returned: 36 allows a title of 35 characters.
    return store_.ReadString(songPath_, section, key, fallback, capacity);
}

std::string SongRoll::SongTitle() {
    return ReadText(kHeader, "Title", "Untitled", 36);
}

int SongRoll::SongLines() {
    return ReadInt16(kHeader, "Lines");
}

long long SongRoll::SongTempo() {
    const long long value = store_.ReadInt(songPath_, kHeader, "Tempo", kAbsent);
    return InRangeOrAbsent(value, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
}

int SongRoll::SongLength() {
    return ReadInt16(kHeader, "Length");
}

int SongRoll::SongIntroStep() {
    return ReadInt16(kHeader, "Intro");
}

std::string SongRoll::SongKeyName() {
    return ReadText(kHeader, "Key", "C", 8);
}

std::string SongRoll::WordsLine(int line) {
    return ReadText("Words", std::to_string(line), "", 64);
}

int SongRoll::StepVolume(int step) {
    return ReadInt16("Volume", std::to_string(step));
}

int SongRoll::StepNoteCode(int step, int index) {
    return ReadInt16(std::to_string(step), std::to_string(index));
}

int SongRoll::StepLyricLine(int step) {
    return ReadInt16(std::to_string(step), "L");
}

int SongRoll::StepMelodyCode(int step) {
    return ReadInt16(std::to_string(step), "M");
}

}  // namespace rollavox
