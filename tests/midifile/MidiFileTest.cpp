/*
 * Feeds the MIDI file reader small files built in memory and checks either the events it gives
 * back or the exact message it refuses them with. Accepted songs are flattened to lines of text by
 * Describe, so one comparison covers header, ticks and bytes, while ErrorOf turns a result into
 * its message. Two tables drive the parameterised tests, one of files that must be read and one of
 * files that must be refused. Later tests cover the track limit and reading from disk, where size
 * and file type count as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "midifile/MidiFile.h"
#include "support/SmfBuilder.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::SmfBuilder;

// Each byte becomes a space and two digits, so the result begins with a space unless the input is
// empty. Describe relies on both: a payload can be appended without a separator, and an empty one
// adds nothing.
std::string Hex(std::string_view bytes) {
    std::string hex;
    for (const char byte : bytes) {
        char text[4];
        // Without the cast a byte such as F7 could be a negative char, which would be widened to
        // FFFFFFF7 and cut off by the four-character buffer.
        std::snprintf(text, sizeof text, " %02X", static_cast<unsigned char>(byte));
        hex += text;
    }
    return hex;
}

// Drops the leading space that the other overload puts in, and keeps just the low eight bits of
// the number.
std::string Hex(int byte) {
    return Hex(std::string(1, static_cast<char>(byte))).substr(1);
}

// The file as lines: its header, then each track's events as "tick bytes", meta texts as text.
std::vector<std::string> Describe(const MidiFile& file) {
    // A ticksPerQuarter of zero marks a file timed in SMPTE frames, so the header line gives
    // frames per second and ticks per frame instead.
    std::vector<std::string> lines{"format " + std::to_string(file.format) +
                                   (file.ticksPerQuarter != 0
                                        ? " tpq " + std::to_string(file.ticksPerQuarter)
                                        : " smpte " + std::to_string(file.framesPerSecond) + "/" +
                                              std::to_string(file.ticksPerFrame))};
    for (std::size_t i = 0; i < file.tracks.size(); ++i) {
        lines.push_back("track " + std::to_string(i));
        for (const auto& event : file.tracks[i].events) {
            std::string line = std::to_string(event.tick) + " " + Hex(event.status);
            if (event.IsChannelMessage()) {
                line += " " + Hex(event.data1);
                // Program change (C0) and channel pressure (D0) carry one data byte, so data2 is
                // left out: program 19 on channel 0 reads "0 C0 13".
                if (event.Kind() != 0xC0 && event.Kind() != 0xD0) {
                    line += " " + Hex(event.data2);
                }
            } else if (event.IsMeta() && event.metaType >= 0x01 && event.metaType <= 0x0F) {
                // The type follows the status with no space, so a track name gives "0 FF03 Song".
                line += Hex(event.metaType) + " " + event.payload;
            } else {
                // Hex puts a space before each payload byte, so a tempo reads "FF51 07 A1 20", a
                // SysEx "F0 43 12" and an end of track, which has no payload, just "FF2F".
                line += (event.IsMeta() ? Hex(event.metaType) : "") + Hex(event.payload);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// A file that was read gives "(read)", so a case that should have failed shows up as a plain text
// mismatch rather than an exception.
std::string ErrorOf(const MidiReadResult& result) {
    const auto* error = std::get_if<MidiReadError>(&result);
    return error != nullptr ? error->message : "(read)";
}

struct GoodCase {
    const char* name;
    // A function rather than the bytes themselves, so a file is built when its test runs and not
    // while the table is being set up.
    std::function<Bytes()> build;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the name of a failing case instead of a dump
// of the struct's bytes.
void PrintTo(const GoodCase& good, std::ostream* out) {
    *out << good.name;
}

class GoodMidiFile : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodMidiFile, ReadsEveryEventAtItsTick) {
    const auto result = ParseMidiFile(GetParam().build());
    // Must stop the test here on an error, since std::get below would throw on a result that holds
    // no file.
    ASSERT_TRUE(std::holds_alternative<MidiFile>(result)) << ErrorOf(result);
    EXPECT_EQ(Describe(std::get<MidiFile>(result)), GetParam().expected);
}

// The sample that many cases bend out of shape. It takes 34 bytes: a 14-byte header, 8 bytes of
// track chunk header, and a body of 12 made of note-on, note-off and end of track at four bytes
// each. Changing it shifts the offsets used further down.
Bytes OneNote(int format) {
    SmfBuilder smf(format, 96);
    smf.AddTrack().NoteOn(0, 0, 60).NoteOff(96, 0, 60);
    return smf.Build();
}

// A track whose chunk claims 100 bytes more than it has, then another track.
Bytes OverstatedThenAnother() {
    SmfBuilder smf(1, 96);
    const Bytes first = smf.AddTrack().TrackName(0, "One").DeclaredLength(112).Chunk();
    smf.AddTrack().TrackName(0, "Two");
    Bytes file = smf.Build();
    // The first track's chunk starts right after the 14-byte header. The copy overwrites in place,
    // so the second track keeps its position and the reader has to find it inside the length the
    // first one claims.
    std::copy(first.begin(), first.end(), file.begin() + 14);
    return file;
}

// The expected ticks are absolute, while the builder takes the delta before each event: deltas of
// 480, 0 and 240 come out as 480, 480 and 720.
const GoodCase kGoodCases[] = {
    {"FormatZero",
     [] { return OneNote(0); },
     {"format 0 tpq 96", "track 0", "0 90 3C 64", "96 80 3C 00", "96 FF2F"}},
    {"FormatTwo",
     [] { return OneNote(2); },
     {"format 2 tpq 96", "track 0", "0 90 3C 64", "96 80 3C 00", "96 FF2F"}},
    {"FormatOneWithConductorTrack",
     [] {
         // The numbers come back as big-endian bytes: 500000 is 07 A1 20, 600000 is 09 27 C0, and
         // a key of -1 is FF.
         SmfBuilder smf(1, 480);
         smf.AddTrack()
             .TrackName(0, "Song")
             .Tempo(0, 500000)
             .TimeSignature(0, 3, 2)
             .KeySignature(0, -1)
             .Tempo(1440, 600000);
         // Ticks start again from zero in each track, so this one does not continue from the 1440
         // of the track before.
         smf.AddTrack()
             .Program(0, 0, 19)
             .NoteOn(480, 0, 67, 90)
             .Lyric(0, "Oh ")
             .NoteOff(240, 0, 67);
         return smf.Build();
     },
     {"format 1 tpq 480", "track 0", "0 FF03 Song", "0 FF51 07 A1 20", "0 FF58 03 02 18 08",
      "0 FF59 FF 00", "1440 FF51 09 27 C0", "1440 FF2F", "track 1", "0 C0 13", "480 90 43 5A",
      "480 FF05 Oh ", "720 80 43 00", "720 FF2F"}},
    {"RunningStatusAcrossMetaEvents",
     [] {
         SmfBuilder smf(0, 96);
         // The lyric must not clear the running status: the notes after it still count as 91. A
         // note-on with velocity 0 stays a note-on and is not turned into a note-off. After a
         // program change or channel pressure, running events take one data byte.
         smf.AddTrack()
             .NoteOn(0, 1, 60)
             .Running(0, 64, 80)
             .Lyric(0, "la")
             .Running(96, 60, 0)
             .Running(0, 64, 0)
             .Program(0, 1, 5)
             .Running(0, 6)
             .Channel(0, 0xD1, 40)
             .Running(10, 41);
         return smf.Build();
     },
     {"format 0 tpq 96", "track 0", "0 91 3C 64", "0 91 40 50", "0 FF05 la", "96 91 3C 00",
      "96 91 40 00", "96 C1 05", "96 C1 06", "96 D1 28", "106 D1 29", "106 FF2F"}},
    {"SysExInBothForms",
     [] {
         SmfBuilder smf(0, 96);
         // Payloads are kept as they stand: a closing F7 stays part of the payload, an F0 event
         // without one is accepted, and an F7 event keeps its own status.
         smf.AddTrack()
             .SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
             .SysEx(10, {0x43, 0x12}, 0xF0)
             .SysEx(5, {0x00, 0xF7}, 0xF7);
         return smf.Build();
     },
     {"format 0 tpq 96", "track 0", "0 F0 7E 7F 09 01 F7", "10 F0 43 12", "15 F7 00 F7",
      "15 FF2F"}},
    {"SmpteTiming",
     [] {
         SmfBuilder smf(0);
         smf.Smpte(25, 40).AddTrack().NoteOn(0, 0, 60);
         return smf.Build();
     },
     {"format 0 smpte 25/40", "track 0", "0 90 3C 64", "0 FF2F"}},
    {"SmpteDropFrameTiming",
     [] {
         SmfBuilder smf(0);
         // In the file format 29 stands for 30 drop-frame, and it is reported as 29 rather than
         // converted.
         smf.Smpte(29, 80).AddTrack();
         return smf.Build();
     },
     {"format 0 smpte 29/80", "track 0", "0 FF2F"}},
    {"LongestDeltaTimes",
     [] {
         SmfBuilder smf(0, 96);
         // 0x0FFFFFFF is the largest number four bytes of seven bits can hold. Two of them add up
         // to 536870910, so ticks need far more than 28 bits.
         smf.AddTrack().NoteOn(0x0FFFFFFF, 0, 60).NoteOff(0x0FFFFFFF, 0, 60);
         return smf.Build();
     },
     {"format 0 tpq 96", "track 0", "268435455 90 3C 64", "536870910 80 3C 00", "536870910 FF2F"}},
    {"OtherChunksSkipped",
     [] {
         SmfBuilder smf(1, 96);
         // Chunks of other types, even empty ones, may stand before or between tracks and must not
         // shift the track numbering.
         smf.AddChunk("XFIH", {1, 2, 3});
         smf.AddTrack().TrackName(0, "One");
         smf.AddChunk("XFKM", {});
         smf.AddTrack().TrackName(0, "Two");
         return smf.Build();
     },
     {"format 1 tpq 96", "track 0", "0 FF03 One", "0 FF2F", "track 1", "0 FF03 Two", "0 FF2F"}},
    {"InsideRmidWrapper",
     [] { return testing::RmidWrapped(OneNote(0)); },
     {"format 0 tpq 96", "track 0", "0 90 3C 64", "96 80 3C 00", "96 FF2F"}},
    {"LongerHeader",
     [] {
         Bytes file = OneNote(0);
         // Byte 7 is the low byte of the header's length, raised from 6 to 8 to cover the two
         // bytes inserted below. The track is found only if the declared length is followed.
         file[7] = 8;
         file.insert(file.begin() + 14, {0xAA, 0xBB});
         return file;
     },
     {"format 0 tpq 96", "track 0", "0 90 3C 64", "96 80 3C 00", "96 FF2F"}},
    // What real files get wrong and players read anyway.
    {"MissingEndOfTrack",
     [] {
         SmfBuilder smf(0, 96);
         // The expected lines hold no "FF2F": the reader does not make up an end of track that the
         // file lacks.
         smf.AddTrack().NoteOn(0, 0, 60).WithoutEndOfTrack();
         return smf.Build();
     },
     {"format 0 tpq 96", "track 0", "0 90 3C 64"}},
    {"LastTrackLengthPastTheEnd",
     [] {
         SmfBuilder smf(0, 96);
         // The claimed length is nearly 2 GiB, so the reader must settle for the bytes that are
         // there.
         smf.AddTrack().NoteOn(0, 0, 60).DeclaredLength(0x7FFFFFFF);
         return smf.Build();
     },
     {"format 0 tpq 96", "track 0", "0 90 3C 64", "0 FF2F"}},
    {"TrackLengthPastTheNextTrack",
     OverstatedThenAnother,
     {"format 1 tpq 96", "track 0", "0 FF03 One", "0 FF2F", "track 1", "0 FF03 Two", "0 FF2F"}},
    {"FewerTracksThanTheHeaderCounts",
     [] {
         SmfBuilder smf(1, 96);
         // The result holds the one track present, without empty ones to make up the count of
         // three.
         smf.DeclaredTracks(3).AddTrack().NoteOn(0, 0, 60);
         return smf.Build();
     },
     {"format 1 tpq 96", "track 0", "0 90 3C 64", "0 FF2F"}},
    {"JunkAfterTheLastTrack",
     [] {
         Bytes file = OneNote(0);
         // Ten bytes are more than the eight of a chunk's type and length, so a reader that went
         // on could take them for another chunk.
         file.insert(file.end(), {0x00, 0x00, 0x1A, 0xFF, 0x13, 0x37, 0x00, 0x00, 0x00, 0x00});
         return file;
     },
     {"format 0 tpq 96", "track 0", "0 90 3C 64", "96 80 3C 00", "96 FF2F"}},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, GoodMidiFile, ::testing::ValuesIn(kGoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    std::function<Bytes()> build;
    // The whole text the reader must give, so rewording a message there means changing it here
    // too.
    const char* message;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

class DamagedMidiFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedMidiFile, SaysWhatIsWrong) {
    // ErrorOf gives a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(ErrorOf(ParseMidiFile(GetParam().build())), GetParam().message);
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A file of one track whose body is exactly the bytes given.
Bytes WithTrack(const Bytes& body) {
    SmfBuilder smf(0, 96);
    // An end of track added here would supply the bytes a cut event lacks and hide the damage.
    smf.AddTrack().Raw(body).WithoutEndOfTrack();
    return smf.Build();
}

// Works on its own copy. Callers cut OneNote's 34 bytes: 14 keeps the header alone, and 14 + 8 + 6
// ends inside the note-off, after its delta time and status.
Bytes Prefix(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// The header's numbers are big-endian, so the offsets used are the low bytes: 7 for the length, 9
// the format, 11 the track count and 13 the timing. OneNote's 96 ticks leave byte 12 at zero, so
// clearing byte 13 makes the timing zero.
Bytes HeaderWith(std::size_t at, std::uint8_t value) {
    Bytes file = OneNote(1);
    file[at] = value;
    return file;
}

Bytes TooManyEvents() {
    Bytes body{0x00, 0xC0, 0x00};
    for (int i = 0; i < 1'000'000; ++i) {
        // Running status keeps each event to two bytes. With the full program change before the
        // loop this makes 1,000,001 events, one more than the limit.
        body.insert(body.end(), {0x00, 0x01});
    }
    return WithTrack(body);
}

// For bytes that stop before an event is complete; the next message is for an event whose own
// stated length reaches beyond its track.
constexpr const char* kCutInEvent =
    "The MIDI file is damaged: a track ends in the middle of an event.";
constexpr const char* kPastTrack =
    "The MIDI file is damaged: an event runs past the end of its track.";
constexpr const char* kTiming = "The MIDI file is damaged: its timing is not valid.";
constexpr const char* kNotMidi = "This is not a MIDI file.";

const DamagedCase kDamagedCases[] = {
    {"Empty", [] { return Bytes{}; }, "The file is empty."},
    {"TextFile", [] { return Text("[0]\r\nTitle=Clementine\r\n"); }, kNotMidi},
    {"RiffOfAnotherKind", [] { return Text("RIFF\x04\0\0\0WAVE"); }, kNotMidi},
    {"RmidWithoutData",
     [] {
         Bytes file = testing::RmidWrapped(OneNote(0));
         // Byte 12 follows "RIFF", the size and "RMID", so this spoils the name of the chunk that
         // should hold the song.
         file[12] = 'L';
         return file;
     },
     kNotMidi},
    {"HeaderCutShort", [] { return Prefix(OneNote(0), 11); },
     "The MIDI file is damaged: its header is cut short."},
    {"HeaderTooShort", [] { return HeaderWith(7, 4); },
     "The MIDI file is damaged: its header is cut short."},
    {"UnknownFormat", [] { return HeaderWith(9, 3); },
     "The MIDI file is of a kind this program does not read."},
    {"NoTracksCounted", [] { return HeaderWith(11, 0); }, "The MIDI file holds no tracks."},
    {"ZeroTicksPerQuarter", [] { return HeaderWith(13, 0); }, kTiming},
    {"SmpteUnknownFrameRate",
     [] {
         SmfBuilder smf(0);
         // The format knows only 24, 25, 29 and 30 frames per second.
         smf.Smpte(23, 40).AddTrack();
         return smf.Build();
     },
     kTiming},
    {"SmpteNoTicksPerFrame",
     [] {
         SmfBuilder smf(0);
         smf.Smpte(25, 0).AddTrack();
         return smf.Build();
     },
     kTiming},
    {"NoTrackChunk", [] { return Prefix(OneNote(0), 14); },
     "The MIDI file is damaged: it ends before its first track."},
    {"ChunkLengthPastTheEnd",
     [] {
         SmfBuilder smf(0, 96);
         smf.DeclaredTracks(1).AddChunk("XFIH", {1, 2});
         Bytes file = smf.Build();
         file[17] = 0x40;
         return file;
     },
     "The MIDI file is damaged: it ends before its first track."},
    {"TruncatedInANote", [] { return Prefix(OneNote(0), 14 + 8 + 6); }, kCutInEvent},
    {"TruncatedInADeltaTime",
     [] {
         // The note is complete, but the last byte has its top bit set and so promises another
         // byte of delta time.
         return WithTrack({0x00, 0x90, 0x3C, 0x40, 0x81});
     },
     kCutInEvent},
    {"MetaLengthPastTheEndOfTheFile",
     [] {
         // The length bytes 8F FF FF 7F make 33,554,431, while two bytes of text follow.
         return WithTrack({0x00, 0xFF, 0x05, 0x8F, 0xFF, 0xFF, 0x7F, 'l', 'a'});
     },
     kPastTrack},
    {"SysExLengthPastTheTrack",
     [] {
         // The SysEx claims 16 bytes and its track has one left. The second track supplies enough
         // bytes for the file itself to be long enough, so the check has to be made against the
         // track's end.
         SmfBuilder smf(1, 96);
         smf.AddTrack().Raw({0x00, 0xF0, 0x10, 0x7E}).WithoutEndOfTrack();
         smf.AddTrack().NoteOn(0, 0, 60);
         return smf.Build();
     },
     kPastTrack},
    {"NumberLongerThanFourBytes",
     [] {
         // Four bytes with the top bit set call for a fifth. The value would be just 0: it is the
         // length of the number that is refused.
         return WithTrack({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40});
     },
     "The MIDI file is damaged: a number in it is longer than four bytes."},
    {"MetaLengthLongerThanFourBytes",
     [] {
         return WithTrack({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
     },
     "The MIDI file is damaged: a number in it is longer than four bytes."},
    {"RunningStatusAtTheTrackStart",
     [] {
         return WithTrack({0x00, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00});
     },
     "The MIDI file is damaged: a track starts in the middle of a message."},
    {"RunningStatusNotCarriedIntoTheNextTrack",
     [] {
         // The first track's note-on would give the second one a status to go on with, if running
         // status were not reset for each track.
         SmfBuilder smf(1, 96);
         smf.AddTrack().NoteOn(0, 0, 60);
         smf.AddTrack().Running(0, 60, 0);
         return smf.Build();
     },
     "The MIDI file is damaged: a track starts in the middle of a message."},
    {"MessageCutByAStatus",
     [] {
         // Data bytes are below 80, so the second 90 is a status arriving where the note's
         // velocity should be.
         return WithTrack({0x00, 0x90, 0x3C, 0x90, 0x3C, 0x40});
     },
     "The MIDI file is damaged: a message is cut short by the next one."},
    {"SystemMessageInATrack",
     [] {
         // Beyond channel messages, a track may hold only F0, F7 and FF events.
         return WithTrack({0x00, 0xF2, 0x00, 0x00});
     },
     "The MIDI file is damaged: it holds an event of an unknown kind."},
    {"TooManyEvents", TooManyEvents,
     "The MIDI file holds too many events to be read (over a million)."},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedMidiFile, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

Bytes TracksOfOneNote(int count) {
    SmfBuilder smf(1, 96);
    for (int i = 0; i < count; ++i) {
        smf.AddTrack().NoteOn(0, 0, 60);
    }
    return smf.Build();
}

// Tests both sides of the limit: 1000 tracks are read, and one more refuses the whole file instead
// of dropping the extra track.
TEST(MidiTrackCount, ReadsAThousandTracksAndNoMore) {
    const auto thousand = ParseMidiFile(TracksOfOneNote(1000));
    ASSERT_TRUE(std::holds_alternative<MidiFile>(thousand)) << ErrorOf(thousand);
    EXPECT_EQ(std::get<MidiFile>(thousand).tracks.size(), 1000u);
    EXPECT_EQ(ErrorOf(ParseMidiFile(TracksOfOneNote(1001))),
              "The MIDI file holds too many tracks to be read (over a thousand).");
}

TEST(ReadMidiFile, ReadsAFileFromDisk) {
    const testing::TempFolder folder;
    const Bytes bytes = OneNote(0);
    const auto path = folder.Write("song.mid", std::string(bytes.begin(), bytes.end()));
    const auto result = ReadMidiFile(path);
    ASSERT_TRUE(std::holds_alternative<MidiFile>(result)) << ErrorOf(result);
    // The three events are note-on, note-off and end of track.
    EXPECT_EQ(std::get<MidiFile>(result).tracks.at(0).events.size(), 3u);
}

TEST(ReadMidiFile, RefusesWhatItCannotRead) {
    const testing::TempFolder folder;
    // 60 MB that would take seconds to parse if it were read; sparse, so it costs no disk.
    const fs::path huge = folder / "huge.mid";
    {
        const Bytes start = OneNote(0);
        folder.Write("huge.mid", std::string(start.begin(), start.end()));
        // The file still begins with a good song, and junk after the last track is accepted, so
        // only its size can get it refused.
        fs::resize_file(huge, 60'000'000);
    }
    fs::create_directory(folder / "folder.mid");
    // A named pipe nobody writes to: opening it to read would wait for ever.
    ASSERT_EQ(mkfifo((folder / "pipe.mid").c_str(), 0600), 0);
    const struct {
        fs::path path;
        const char* message;
    } cases[] = {
        {huge, "The file is too large to be a MIDI song (over 8 MiB)."},
        {folder / "missing.mid", "The file could not be opened."},
        {folder / "folder.mid", "The file could not be opened."},
        {folder / "pipe.mid", "The file could not be opened."},
    };
    for (const auto& [path, message] : cases) {
        EXPECT_EQ(ErrorOf(ReadMidiFile(path)), message) << path;
    }
}

}  // namespace
}  // namespace rollavox
