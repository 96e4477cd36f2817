/*
 * Builds MIDI songs in memory and reads converted ones back for the import tests. MidiSong gathers
 * events in the order of the calls, returns itself for chaining, and hands out a sorted copy from
 * File(). ConvertedSong passes that copy to ConvertMidiFile, writes the roll text to a temporary
 * folder and points a SongRoll at it, so tests see what the program's reader makes of the text. If
 * the conversion fails, the test is marked as failed and the roll gets no song path.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <variant>

#include <gtest/gtest.h>

#include "import/SongImport.h"
#include "midifile/MidiFile.h"
#include "playback/SongRoll.h"
#include "support/TempFolder.h"

namespace rollavox::testing {

// A MIDI file as the reader gives it, built event by event with absolute ticks; each track's
// events are put in time order, metas first and note-offs before note-ons on one tick.
class MidiSong {
  public:
    explicit MidiSong(int ticksPerQuarter = 480, int format = 1) {
        file_.format = format;
        file_.ticksPerQuarter = ticksPerQuarter;
    }
    static MidiSong Smpte(int framesPerSecond, int ticksPerFrame) {
        // SMPTE time has no quarters, hence 0; a second then has framesPerSecond * ticksPerFrame
        // ticks, for example 25 * 40 = 1000.
        MidiSong song(0);
        song.file_.framesPerSecond = framesPerSecond;
        song.file_.ticksPerFrame = ticksPerFrame;
        return song;
    }

    MidiSong& Note(int track, int channel, int pitch, std::uint64_t start, std::uint64_t length,
                   int velocity = 100) {
        // The low four bits of the status hold the channel, so it must be 0 to 15; a larger one
        // would spill into the event kind. A velocity of 0 would turn this event into a note's
        // end.
        Channel(track, start, 0x90 | channel, pitch, velocity);
        return Channel(track, start + length, 0x80 | channel, pitch, 0);
    }
    // Takes the whole status byte, so tests can send what Note() doesn't, such as a release
    // written as 0x90 with velocity 0.
    MidiSong& Channel(int track, std::uint64_t tick, int status, int data1, int data2) {
        MidiEvent event;
        event.tick = tick;
        event.status = static_cast<std::uint8_t>(status);
        event.data1 = static_cast<std::uint8_t>(data1);
        event.data2 = static_cast<std::uint8_t>(data2);
        Track(track).events.push_back(event);
        return *this;
    }
    MidiSong& Meta(int track, std::uint64_t tick, int type, std::string payload) {
        MidiEvent event;
        event.tick = tick;
        event.status = 0xFF;
        event.metaType = static_cast<std::uint8_t>(type);
        event.payload = std::move(payload);
        Track(track).events.push_back(event);
        return *this;
    }
    MidiSong& Lyric(int track, std::uint64_t tick, std::string text) {
        return Meta(track, tick, 0x05, std::move(text));
    }
    MidiSong& Text(int track, std::uint64_t tick, std::string text) {
        return Meta(track, tick, 0x01, std::move(text));
    }
    MidiSong& TrackName(int track, std::string name) {
        return Meta(track, 0, 0x03, std::move(name));
    }
    MidiSong& Tempo(int track, std::uint64_t tick, std::uint32_t microsecondsPerQuarter) {
        // The tempo is three bytes, highest first: 500000 is 0x07A120 and gives 07 A1 20. Bits
        // above the 24th are lost.
        const std::string value{static_cast<char>(microsecondsPerQuarter >> 16),
                                static_cast<char>(microsecondsPerQuarter >> 8),
                                static_cast<char>(microsecondsPerQuarter)};
        return Meta(track, tick, 0x51, value);
    }
    MidiSong& KeySignature(int track, int sharps, bool minor = false) {
        // Flats are negative and stored as a signed byte, so two flats, -2, become 0xFE.
        return Meta(track, 0, 0x59,
                    std::string{static_cast<char>(sharps), static_cast<char>(minor ? 1 : 0)});
    }

    MidiFile File() const {
        MidiFile file = file_;
        for (auto& track : file.tracks) {
            // Sorts a copy, so the song can still be added to. The sort has to be stable: two "@T"
            // texts on tick 0 mean title and author by their order alone.
            std::stable_sort(track.events.begin(), track.events.end(),
                             [](const MidiEvent& a, const MidiEvent& b) {
                                 return std::tuple(a.tick, Rank(a)) < std::tuple(b.tick, Rank(b));
                             });
        }
        return file;
    }

  private:
    static int Rank(const MidiEvent& event) {
        if (event.IsMeta()) {
            return 0;
        }
        // A 0x90 of velocity 0 ranks with the releases. When a key is let go and struck again on
        // one tick, the old note must end first, or the release would end the new one.
        return event.Kind() == 0x90 && event.data2 > 0 ? 2 : 1;
    }
    MidiTrack& Track(int track) {
        // Asking for track 2 first also makes empty tracks 0 and 1. Growing moves the tracks, so
        // the reference is good only until the next call that adds one.
        if (file_.tracks.size() <= static_cast<std::size_t>(track)) {
            file_.tracks.resize(static_cast<std::size_t>(track) + 1);
        }
        return file_.tracks[static_cast<std::size_t>(track)];
    }

    MidiFile file_;
};

// A converted song, read back through the program's own roll reader.
class ConvertedSong {
  public:
    explicit ConvertedSong(const MidiSong& song, std::string_view stem = "song") {
        auto converted = ConvertMidiFile(song.File(), stem);
        if (const auto* failure = std::get_if<ImportFailure>(&converted)) {
            // The fatal assertions can't be used in a constructor, so the test carries on from
            // here with a default imported.
            ADD_FAILURE() << failure->message;
            return;
        }
        imported = std::get<ImportedRoll>(std::move(converted));
        roll.SetSongPath(folder.Write("song.rvx", imported.text));
    }

    // The step's numbered codes, up to the first gap.
    std::vector<int> Codes(int step) {
        // Codes read as 100 * (steps - 1) + note, so key 60 held for three steps is 260.
        std::vector<int> codes;
        roll.ReadStepNotes(
            step, [] { return true; }, [&codes](int, int code) { codes.push_back(code); });
        return codes;
    }
    // The steps that start notes, from 1 to the roll's Length.
    std::vector<int> NoteSteps() {
        std::vector<int> steps;
        for (int step = 1; step <= roll.SongLength(); ++step) {
            if (roll.StepNoteCode(step, 1) != SongRoll::kAbsent) {
                steps.push_back(step);
            }
        }
        return steps;
    }
    // Step and note of every melody note.
    std::vector<std::pair<int, int>> Melody() {
        std::vector<std::pair<int, int>> melody;
        for (int step = 1; step <= roll.SongLength(); ++step) {
            const int code = roll.StepMelodyCode(step);
            if (code != SongRoll::kAbsent) {
                melody.emplace_back(step, code);
            }
        }
        return melody;
    }
    // Step and line of every lit line.
    std::vector<std::pair<int, int>> LitLines() {
        std::vector<std::pair<int, int>> lit;
        for (int step = 1; step <= roll.SongLength(); ++step) {
            const int line = roll.StepLyricLine(step);
            if (line != SongRoll::kAbsent) {
                lit.emplace_back(step, line);
            }
        }
        return lit;
    }

    // The order matters: roll is built from store, so store must come first, and folder, destroyed
    // last, outlives the roll that reads from it.
    TempFolder folder;
    ProfileStore store;
    SongRoll roll{store};
    ImportedRoll imported;
};

}  // namespace rollavox::testing
