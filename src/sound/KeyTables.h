#pragma once

namespace rollavox {

// The 60 keys of an on-screen keyboard: white keys 0..34, then black keys 35..59, each run
// from left to right, spanning notes 29 (F) to 88 (E).
inline constexpr int kKeyCount = 60;
inline constexpr int kWhiteKeyCount = 35;
inline constexpr int kLowestKeyNote = 29;
inline constexpr int kHighestKeyNote = 88;

// The note of a key index; 0 for an index that names no key.
int KeyIndexToNote(int keyIndex);
// The key index of a note; -1 for a note that has no key.
int NoteToKeyIndex(int note);
// The speaker's frequency in Hz of a note of the keyboard's range; -1 for any other note.
int NoteToFrequency(int note);

}  // namespace rollavox
