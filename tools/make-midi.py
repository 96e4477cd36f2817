#!/usr/bin/env python3
"""Builds the example MIDI and karaoke songs from readable sources.

Usage
-----
  tools/make-midi.py --out-dir DIR            build every source in tools/midi/ into DIR
  tools/make-midi.py --out-dir DIR SOURCE...  build the given sources

Python 3 with the standard library only. The files are Standard MIDI Files of format 1, 480 ticks
a quarter note: a conductor track (title, time and key signatures, tempos), a words track, the
voices, a bass, chords and, if asked, drums on channel 10.

Source format
-------------
"name = value" lines; '#' starts a comment at the start of a line or after a space; an indented
line continues the value above.

  title    = Clementine           the sequence name and the karaoke @T title
  author   = Traditional          the second @T line
  output   = midi/clementine.kar  where the file goes, relative to the output folder
  words-as = text                 "text": karaoke text events (meta 0x01) with @ headers and the
                                  / and \\ marks, a leading space for a new word; "lyric": lyric
                                  events (meta 0x05) with no line marks, a space ending a word
  time     = 3/4                  the time signature
  pickup   = 1                    beats of upbeat before bar 1, in a bar of their own
  key      = -1                   the key signature: sharps, negative for flats
  tempo    = 1:104 17:88          bar:quarter notes a minute (bar 0 is the pickup)
  programs = 52 33 24             General MIDI programs of the voices, the bass and the chords
  drums    = yes                  a kit on channel 10 from bar 1
  melody   = F4:0.5 F4:0.5 | ...  PITCH:BEATS (C4 = 60, '#' and 'b'), r:BEATS a rest, '|' a bar
                                  line, checked against the time signature
  alto     = below                a second voice on the melody's track and channel: the highest
                                  chord tone at least a minor third under each melody note
  chords   = - | F | F C7 | ...   one group a bar, its symbols sharing it equally; '-' no chord.
                                  Symbols: root [#|b] [m|7|m7]
  words    = \\In a cav-ern, ...  one syllable to each melody note; '-' parts syllables, '='
                                  parts them keeping a hyphen; a line starting with / or \\
                                  starts a line or a paragraph of the karaoke text
"""

import argparse
import glob
import os
import re
import struct
import sys
from fractions import Fraction

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIR = os.path.join(REPO, "tools", "midi")
PPQ = 480
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10)}
MELODY, BASS, CHORDS, DRUM = 0, 1, 2, 9
KICK, SNARE, HAT = 36, 38, 42


class SourceError(Exception):
    pass


def read_source(path):
    fields, name = {}, None
    with open(path, encoding="utf-8") as source:
        for raw in source:
            line = re.sub(r"(^|\s)#.*", "", raw.rstrip("\n"))
            if not line.strip():
                continue
            if line[0].isspace():
                if name is None:
                    raise SourceError(f"{path}: a continued line with no field above")
                fields[name] += "\n" + line.strip()
                continue
            name, sep, value = line.partition("=")
            if not sep:
                raise SourceError(f"{path}: not a field: {line}")
            name = name.strip()
            fields[name] = value.strip()
    return fields


def pitch(text):
    match = re.fullmatch(r"([A-G])([#b]?)(-?\d)", text)
    if not match:
        raise SourceError(f"not a note: {text}")
    letter, accidental, octave = match.groups()
    return 12 * (int(octave) + 1) + NOTE_NAMES[letter] + {"#": 1, "b": -1, "": 0}[accidental]


def bars_of(text):
    return [bar.split() for bar in text.replace("\n", " ").split("|")]


class Song:
    def __init__(self, fields):
        self.fields = fields
        numerator, denominator = fields["time"].split("/")
        self.numerator, self.denominator = int(numerator), int(denominator)
        self.bar_beats = Fraction(self.numerator * 4, self.denominator)
        self.pickup = Fraction(fields.get("pickup", "0"))

    def bar_start(self, bar):
        """The beat where a bar starts; bar 0 is the pickup."""
        return 0 if bar == 0 else self.pickup + (bar - 1) * self.bar_beats

    def melody(self):
        """(beat, pitch, beats) of each melody note; the bars checked against the time signature."""
        notes, beat = [], Fraction(0)
        bars = bars_of(self.fields["melody"])
        for index, bar in enumerate(bars):
            start = beat
            for token in bar:
                name, _, length = token.partition(":")
                length = Fraction(length)
                if name != "r":
                    notes.append((beat, pitch(name), length))
                beat += length
            expected = self.pickup if index == 0 and self.pickup else self.bar_beats
            if beat - start != expected and not (index == len(bars) - 1 and beat == start):
                raise SourceError(f"melody bar {index} holds {beat - start} beats, not {expected}")
        return notes

    def chords(self):
        """(beat, beats, root pitch class, intervals) of each chord."""
        chords = []
        for bar, symbols in enumerate(bars_of(self.fields["chords"])):
            if not symbols:
                continue
            length = (self.pickup if bar == 0 else self.bar_beats) / len(symbols)
            for index, symbol in enumerate(symbols):
                if symbol == "-":
                    continue
                match = re.fullmatch(r"([A-G])([#b]?)(m7|m|7|)", symbol)
                if not match:
                    raise SourceError(f"not a chord: {symbol}")
                root = pitch(match.group(1) + match.group(2) + "4") % 12
                start = self.bar_start(bar) + index * length
                chords.append((start, length, root, QUALITIES[match.group(3)]))
        return chords

    def chord_at(self, beat):
        for start, length, root, intervals in self.chords():
            if start <= beat < start + length:
                return root, intervals
        return None

    def alto(self, melody):
        """Under each melody note the highest tone of its chord a minor third or more below."""
        notes = []
        for beat, top, length in melody:
            chord = self.chord_at(beat)
            if chord is None:
                continue
            root, intervals = chord
            tones = {(root + interval) % 12 for interval in intervals}
            below = next(p for p in range(top - 3, top - 16, -1) if p % 12 in tones)
            notes.append((beat, below, length))
        return notes

    def bass(self):
        """The root held through a chord of 3/4; root and fifth on 1 and 3 of a chord of 4/4."""
        notes = []
        for start, length, root, intervals in self.chords():
            low = 36 + (root - 36) % 12
            if length == 4:
                fifth = low + 7 if low + 7 <= 48 else low - 5
                notes += [(start, low, Fraction(7, 4)), (start + 2, fifth, Fraction(7, 4))]
            else:
                notes.append((start, low, length - Fraction(1, 4)))
        return notes

    def accompaniment(self):
        """The chord on every beat but the first of a bar in 3/4, on 2 and 4 in 4/4."""
        notes = []
        for start, length, root, intervals in self.chords():
            beat = start
            while beat < start + length:
                in_bar = (beat - self.pickup) % self.bar_beats
                if in_bar % 1 == 0 and (in_bar % 2 == 1 if self.numerator == 4 else in_bar != 0):
                    notes += [(beat, 53 + (root + i - 53) % 12, Fraction(3, 4)) for i in intervals]
                beat += 1
        return notes

    def drums(self):
        """Kick and snare in turn on the beats, hi-hat on the eighths, from bar 1 to the end."""
        notes, beat = [], self.pickup
        end = max(start + length for start, length, _, _ in self.chords())
        while beat < end:
            in_bar = (beat - self.pickup) % self.bar_beats
            if in_bar % 2 == 0:
                notes.append((beat, KICK, Fraction(1, 4)))
            else:
                notes.append((beat, SNARE, Fraction(1, 4)))
            notes += [(beat, HAT, Fraction(1, 4)), (beat + Fraction(1, 2), HAT, Fraction(1, 4))]
            beat += 1
        return notes

    def syllables(self):
        """(text, starts_word, mark) of each sung syllable; mark is '/', '\\' or ''."""
        result = []
        for line in filter(None, self.fields["words"].split("\n")):
            mark = line[0] if line[0] in "/\\" else ""
            for word in line.lstrip("/\\").split():
                parts, current = [], ""
                for char in word:
                    if char in "-=":
                        parts.append(current + ("-" if char == "=" else ""))
                        current = ""
                    else:
                        current += char
                parts.append(current)
                for number, part in enumerate(parts):
                    result.append((part, number == 0, mark if number == 0 else ""))
                mark = ""
        return result


def ticks(beat):
    value = beat * PPQ
    if value.denominator != 1:
        raise SourceError(f"beat {beat} does not fall on a tick")
    return int(value)


def var_len(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(data)


def track_chunk(events):
    """events: (tick, order, bytes) sorted into a track, with running status for channel messages."""
    body, now, running = bytearray(), 0, None
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        body += var_len(tick - now)
        now = tick
        if message[0] < 0xF0 and message[0] == running:
            body += message[1:]
        else:
            body += message
            running = message[0] if message[0] < 0xF0 else None  # as strict readers want
    body += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def meta(kind, data):
    return bytes([0xFF, kind]) + var_len(len(data)) + data


def note_events(notes, channel, velocity, note_off_as_zero):
    events = []
    for beat, key, length in notes:
        events.append((ticks(beat), 1, bytes([0x90 | channel, key, velocity])))
        off = bytes([0x90 | channel, key, 0]) if note_off_as_zero else bytes([0x80 | channel, key, 64])
        events.append((ticks(beat + length), 0, off))
    return events


def named(name, events, channel=None, program=None):
    head = [(0, -2, meta(0x03, name.encode("ascii")))]
    if program is not None:
        head.append((0, -1, bytes([0xC0 | channel, program])))
    return track_chunk(head + events)


def conductor(song):
    events = [(0, 0, meta(0x03, song.fields["title"].encode("ascii")))]
    if song.pickup:
        events.append((0, 1, meta(0x58, bytes([int(song.pickup), 2, 24, 8]))))
    events.append((ticks(song.pickup), 1,
                   meta(0x58, bytes([song.numerator, song.denominator.bit_length() - 1, 24, 8]))))
    events.append((0, 2, meta(0x59, struct.pack("bB", int(song.fields.get("key", "0")), 0))))
    for change in song.fields["tempo"].split():
        bar, bpm = change.split(":")
        micros = round(60_000_000 / int(bpm))
        events.append((ticks(song.bar_start(int(bar))), 3, meta(0x51, micros.to_bytes(3, "big"))))
    return track_chunk(events)


def words_track(song, melody):
    syllables = song.syllables()
    if len(syllables) != len(melody):
        raise SourceError(f"{len(syllables)} syllables for {len(melody)} melody notes")
    events = []
    if song.fields["words-as"] == "text":
        headers = ["@KMIDI KARAOKE FILE", "@V0100", "@LENGL", "@T" + song.fields["title"],
                   "@T" + song.fields["author"], "@IArranged for Rollavox"]
        events += [(0, order, meta(0x01, text.encode("ascii"))) for order, text in enumerate(headers)]
        for (beat, _, _), (text, starts_word, mark) in zip(melody, syllables):
            prefix = mark or (" " if starts_word else "")
            events.append((ticks(beat), 10, meta(0x01, (prefix + text).encode("cp1252"))))
        return named("Words", events)
    for index, ((beat, _, _), (text, _, _)) in enumerate(zip(melody, syllables)):
        ends_word = index + 1 == len(syllables) or syllables[index + 1][1]
        events.append((ticks(beat), 10, meta(0x05, (text + (" " if ends_word else "")).encode("cp1252"))))
    return named("Words", events)


def build(path, out_dir):
    song = Song(read_source(path))
    melody = song.melody()
    voices, bass, chords = (int(p) for p in song.fields["programs"].split())
    tracks = [conductor(song), words_track(song, melody)]
    lead = note_events(melody, MELODY, 100, True)
    if song.fields.get("alto") == "below":
        lead += note_events(song.alto(melody), MELODY, 72, True)
    tracks.append(named("Voices" if song.fields.get("alto") else "Melody", lead, MELODY, voices))
    tracks.append(named("Bass", note_events(song.bass(), BASS, 88, False), BASS, bass))
    tracks.append(named("Chords", note_events(song.accompaniment(), CHORDS, 64, False), CHORDS, chords))
    if song.fields.get("drums") == "yes":
        tracks.append(named("Drums", note_events(song.drums(), DRUM, 80, True)))
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ) + b"".join(tracks)
    target = os.path.join(out_dir, song.fields["output"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target + ".part", "wb") as out:
        out.write(data)
    os.replace(target + ".part", target)
    return target


def main(argv):
    parser = argparse.ArgumentParser(description="Build the example MIDI and karaoke songs.")
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("sources", nargs="*")
    args = parser.parse_args(argv)
    sources = args.sources or sorted(glob.glob(os.path.join(SOURCE_DIR, "*.tune")))
    try:
        for source in sources:
            build(source, args.out_dir)
    except (SourceError, KeyError, ValueError) as error:
        print(f"make-midi: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
