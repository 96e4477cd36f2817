/*
 * Maps keyboard keys to notes and back, and notes to speaker frequencies, from tables fixed at
 * compile time. The lookups check their range first and answer a fallback value outside it.
 */
#include "sound/KeyTables.h"

#include <array>

namespace rollavox {
namespace {

constexpr bool IsBlackNote(int note) {
    const int pitchClass = note % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 ||
           pitchClass == 10;
}

struct KeyNotes {
    std::array<int, kKeyCount> noteOfKey{};
    // Entries below note 29 stay 0, which is also a real key, so a reader must check the range
    // first.
    std::array<int, kHighestKeyNote + 1> keyOfNote{};
};

constexpr KeyNotes BuildKeyNotes() {
    KeyNotes tables{};
    int white = 0;
    int black = kWhiteKeyCount;
    for (int note = kLowestKeyNote; note <= kHighestKeyNote; ++note) {
        // White keys count up from 0 and black ones from 35: note 29 becomes key 0 and note 30 key
        // 35.
        const int key = IsBlackNote(note) ? black++ : white++;
        tables.noteOfKey[key] = note;
        tables.keyOfNote[note] = key;
    }
    return tables;
}

constexpr KeyNotes kKeyNotes = BuildKeyNotes();

// The speaker's own tuning, note 29 upward; not an equal-tempered formula.
constexpr std::array<int, 60> kSpeakerFrequencies = {
    49,  52,  54,  56,  57,  59,  62,  65,   69,   73,   77,   82,    // 29-40
    87,  93,  98,  104, 110, 117, 124, 131,  139,  147,  156,  166,   // 41-52
    177, 188, 199, 210, 222, 238, 250, 262,  275,  291,  309,  327,   // 53-64
    347, 369, 392, 417, 436, 465, 495, 525,  557,  590,  624,  659,   // 65-76
    696, 735, 778, 828, 880, 933, 987, 1043, 1101, 1160, 1229, 1308,  // 77-88
};

}  // namespace

int KeyIndexToNote(int keyIndex) {
    return (keyIndex >= 0 && keyIndex < kKeyCount) ? kKeyNotes.noteOfKey[keyIndex] : 0;
}

int NoteToKeyIndex(int note) {
    return (note >= kLowestKeyNote && note <= kHighestKeyNote) ? kKeyNotes.keyOfNote[note] : -1;
}

int NoteToFrequency(int note) {
    return (note >= kLowestKeyNote && note <= kHighestKeyNote)
               ? kSpeakerFrequencies[note - kLowestKeyNote]
               : -1;
}

}  // namespace rollavox
