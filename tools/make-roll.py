#!/usr/bin/env python3
"""Builds Rollavox song rolls from readable sources, and checks finished rolls.

Usage
-----
  tools/make-roll.py --out-dir DIR      build every source in tools/songs/ into DIR (the build
                                        does this: rolls are made, never committed)
  tools/make-roll.py --out-dir DIR SOURCE...   build the given sources
  tools/make-roll.py --show SOURCE      print the step timeline a source gives (nothing is written)
  tools/make-roll.py --check ROLL...    check finished rolls (.rvx, or the Intro roll) and print
                                        a summary of each; the exit status is 1 if any check fails

Python 3 with the standard library only. Rolls are written with CRLF line endings and ASCII text.

What a roll holds
-----------------
A roll is an INI file. Section [0] is the header (Title, Lines, Tempo in ms per step, Length = last
step, Intro = last step of the introduction, Key). [Words] holds the lines of words "0".."Lines".
[Volume] maps a step n to the note-on velocity used from step n + 1 on ("0" applies before step 1).
Each step n that starts something has a section [n] with the numbered notes "1", "2", ... that start
on it, "M" (the melody note starting on it) and "L" (the line of words to light). A note code is
100 x (length - 1) + note number, the length counted in steps. The full accompaniment switches a note
off at the first later step that starts notes and lies at or after start + length; the melody-only
player holds each "M" until the next "M" (so "M" is always a plain note below 100); the words of
step n are lit while step n - 1 plays, so a line lights one step before it is sung.

The Intro roll is played differently: only the numbered notes of steps 1..129, at 250 ms a step,
looping from 129 back to 1, and every note sounds until the next step that starts notes. It is
written with plain note codes only, and its melody must never be cut short by another note starting
in the middle of it (the tool reports that as an error).

Source format
-------------
A source is a text file in tools/songs/ made of blocks. '#' starts a comment when it begins a line
or follows a space (so F#4 and F#m are safe). Blank lines are ignored.

  [song]                     header, one "name = value" a line:
      title   = Oh! Susanna  the title (at most 35 characters)
      key     = D            the key name shown to the user (at most 7 characters)
      tempo   = 125          milliseconds per step
      bar     = 16           steps per bar
      beat    = 4            steps per beat (only used for the timeline and the harmony lint)
      output  = songs/OhSusanna.rvx      where the roll goes, relative to the output folder
      kind    = song         "song" (default) or "intro" for the looping start-screen tune
      steps   = 129          intro only: the loop length in steps
      bass    = 38 50        register of the generated bass (lowest, highest note)
      chords  = 50 61        register of the generated chord voicings
      spacing = 2            Words index distance between sung lines (see below); default 2
      tail    = 0            extra silent steps after the last bar

  [pattern NAME]             a one-bar accompaniment figure: triples "position kind length"
      0 R 4  4 C 2  8 F 4  12 C 2
          position and length are in steps from the start of the bar. Kinds:
          R  bass: root of the chord (or its slash bass)    F  bass: fifth    T  bass: third
          C  the chord voicing (three notes)                c  its upper two notes
          1, 2, 3  one note of the voicing, lowest to highest (for broken chords)
          A note is clipped where the chord changes, and the figure goes on with the new chord
          from there; a bass note after a chord change is always the new root.

  [tune NAME]                a stretch of music; fields are "name = value", and indented lines
                             continue the field above:
      pickup  = 2            steps of upbeat before bar 1; they overlay the end of the tune before,
                             whose melody must rest there
      length  = 129          total steps (optional; default pickup + bars x bar)
      pattern = oompah       default accompaniment figure (the form may choose another)
      follow  = melody       generated accompaniment only where the melody starts a note or rests
      melody  = / D4:1 E4:1 | F#4:2 A4:2 ...
          notes are PITCH:STEPS (C4 = middle C = 60; sharps '#', flats 'b'), r:STEPS is a rest,
          ~:STEPS lengthens the note before (a tie across a bar line), '|' is a bar line and is
          checked against the bar length, '/' marks the start of a sung line: the next note gets
          the "L" of the next line of words
      chords  = | D . | D A7 | G . D A7 |
          one group per bar; the symbols of a bar share it equally; '.' keeps the chord going,
          '-' is no chord (no accompaniment). Symbols: root [#|b] [m|7|m7|maj7|6|m6|dim|dim7|m7b5|
          aug|sus2|sus4|7sus4|add9|9] [/bass], e.g. A7, F#m, Bb, G/D
      bass    = ...          an explicit bass line (same notation as melody); replaces the
                             generated bass of the figure for this tune
      NAME    = ...          any other name is an extra part played as written (a lead-in, a fill)

  [words NAME]               the sung lines of one verse or chorus, one a line, in order; there must
                             be as many as the tune has '/' marks

  [form]                     the song in order, one entry a line: TUNE [WORDS] [option=value ...]
      intro                        pattern=oompah volume=88
      verse   verse1               volume=100
          options: pattern=NAME, volume=VELOCITY (1..127, from the first step of the entry,
          its pickup included)

Words layout: with spacing 2 (the default), line "0" is left empty and the sung lines go to the odd
lines 1, 3, 5, ... with an empty line between them. Every "L" scrolls the lyrics box by two lines, so
this keeps the lit line at the same place in the box from the first line to the last; and with line
"0" empty, PLAY lights line "1" as soon as it starts. With spacing 1 the lines are consecutive from 0.

The tool computes Length (the end of the last bar, plus tail), Intro (the step before the first
melody note) and Lines, sets "L" on the first note of each sung line, and gives every note its code.
Where an accompaniment note would sound the same key as a note already sounding, it is shortened to
end there, or left out when the melody has that key (so no key is struck twice at once and the
melody is never cut by its own accompaniment).
"""

import argparse
import glob
import itertools
import os
import re
import signal
import sys
from dataclasses import dataclass, field

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SONG_DIR = os.path.join(REPO, "tools", "songs")

KEY_LOW, KEY_HIGH = 29, 88          # notes shown on the on-screen keyboard
INTRO_STEPS, INTRO_TEMPO = 129, 250
TITLE_MAX, KEYNAME_MAX, LINE_MAX = 35, 7, 63
HEADER_KEYS = ("Title", "Lines", "Tempo", "Length", "Intro", "Key")


class SourceError(Exception):
    pass


# ----------------------------------------------------------------------------------------------
# Pitches and chords

NOTE_CLASS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
PITCH_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
CHORD_RE = re.compile(r"^([A-G])([#b]?)(maj7|m7b5|m7|m6|m|dim7|dim|aug|sus2|sus4|7sus4|add9|9|7|6)?"
                      r"(?:/([A-G])([#b]?))?$")
CHORD_INTERVALS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "dim": (0, 3, 6), "dim7": (0, 3, 6, 9),
    "m7b5": (0, 3, 6, 10), "aug": (0, 4, 8), "sus2": (0, 2, 7), "sus4": (0, 5, 7),
    "7sus4": (0, 5, 7, 10), "add9": (0, 4, 7, 2), "9": (0, 4, 7, 10, 2),
}
NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]


def accidental(sign):
    return {"#": 1, "b": -1}.get(sign, 0)


def parse_pitch(text):
    m = PITCH_RE.match(text)
    if not m:
        raise SourceError(f"not a pitch: {text!r}")
    letter, sign, octave = m.groups()
    return 12 * (int(octave) + 1) + NOTE_CLASS[letter] + accidental(sign)


def pitch_name(p):
    return f"{NAMES[p % 12]}{p // 12 - 1}"


@dataclass(frozen=True)
class Chord:
    name: str
    root: int                 # pitch classes 0..11
    tones: tuple              # pitch classes, root first
    bass: int
    third: int | None
    fifth: int | None
    seventh: int | None


def parse_chord(text):
    m = CHORD_RE.match(text)
    if not m:
        raise SourceError(f"not a chord: {text!r}")
    letter, sign, quality, bass_letter, bass_sign = m.groups()
    quality = quality or ""
    root = (NOTE_CLASS[letter] + accidental(sign)) % 12
    intervals = CHORD_INTERVALS[quality]
    tones = tuple((root + i) % 12 for i in intervals)

    def tone_of(*wanted):
        for i in intervals:
            if i in wanted:
                return (root + i) % 12
        return None

    bass = root if bass_letter is None else (NOTE_CLASS[bass_letter] + accidental(bass_sign)) % 12
    return Chord(text, root, tones, bass, tone_of(3, 4, 5, 2), tone_of(7, 6, 8),
                 tone_of(10, 11, 9) if len(intervals) > 3 else None)


# ----------------------------------------------------------------------------------------------
# Source reading

@dataclass
class Tune:
    name: str
    fields: dict = field(default_factory=dict)


@dataclass
class FormEntry:
    tune: str
    words: str | None
    options: dict


@dataclass
class Source:
    path: str
    header: dict = field(default_factory=dict)
    patterns: dict = field(default_factory=dict)
    tunes: dict = field(default_factory=dict)
    words: dict = field(default_factory=dict)
    form: list = field(default_factory=list)


def strip_comment(line):
    return re.sub(r"(^|\s)#.*$", "", line)


def read_source(path):
    src = Source(path)
    kind = name = None
    current = None            # the tune field that indented lines continue
    try:
        with open(path, encoding="ascii") as f:
            content = f.read()
    except UnicodeDecodeError:
        raise SourceError(f"{path} must be plain ASCII (rolls are read as Windows-1252)") from None
    for number, raw in enumerate(content.splitlines(), 1):
        line = raw.rstrip("\r\n")
        where = f"{os.path.basename(path)}:{number}"
        if line.strip().startswith("#") or not line.strip():
            continue
        block = re.match(r"^\[(\w+)(?:\s+([\w-]+))?\]\s*$", strip_comment(line))
        if block:
            kind, name = block.groups()
            current = None
            if kind in ("pattern", "tune", "words") and not name:
                raise SourceError(f"{where}: [{kind}] needs a name")
            if kind == "tune":
                src.tunes[name] = Tune(name)
            elif kind == "words":
                src.words[name] = []
            elif kind == "pattern":
                src.patterns[name] = []
            elif kind not in ("song", "form"):
                raise SourceError(f"{where}: unknown block [{kind}]")
            continue
        if kind is None:
            raise SourceError(f"{where}: text before the first block")
        if kind == "words":
            src.words[name].append(line.strip())
            continue
        text = strip_comment(line)
        if not text.strip():
            continue
        if kind == "song":
            m = re.match(r"^\s*(\w+)\s*=\s*(.*?)\s*$", text)
            if not m:
                raise SourceError(f"{where}: expected name = value")
            src.header[m.group(1).lower()] = m.group(2)
        elif kind == "pattern":
            src.patterns[name].extend(text.split())
        elif kind == "tune":
            m = re.match(r"^(\w+)\s*=\s*(.*)$", text)
            if m and not text[0].isspace():
                current = m.group(1).lower()
                src.tunes[name].fields[current] = m.group(2)
            elif current is not None and text[0].isspace():
                src.tunes[name].fields[current] += " " + text.strip()
            else:
                raise SourceError(f"{where}: expected name = value")
        elif kind == "form":
            parts = text.split()
            options = dict(p.split("=", 1) for p in parts[1:] if "=" in p)
            plain = [p for p in parts[1:] if "=" not in p]
            if len(plain) > 1:
                raise SourceError(f"{where}: one words block per form entry")
            src.form.append(FormEntry(parts[0], plain[0] if plain else None, options))
    return src


def header_int(src, name, default=None):
    value = src.header.get(name)
    if value is None:
        if default is None:
            raise SourceError(f"[song] needs {name}")
        return default
    try:
        return int(value)
    except ValueError:
        raise SourceError(f"[song] {name} must be a whole number, not {value!r}") from None


def header_range(src, name, default):
    value = src.header.get(name)
    if value is None:
        return default
    low, high = (int(v) for v in value.split())
    return low, high


def parse_pattern(name, tokens, bar):
    if len(tokens) % 3:
        raise SourceError(f"pattern {name}: expected triples 'position kind length'")
    events = []
    for pos, kind, length in zip(tokens[0::3], tokens[1::3], tokens[2::3]):
        if kind not in ("R", "F", "T", "C", "c", "1", "2", "3"):
            raise SourceError(f"pattern {name}: unknown kind {kind!r}")
        pos, length = int(pos), int(length)
        if not 0 <= pos < bar or length < 1:
            raise SourceError(f"pattern {name}: event {pos} {kind} {length} does not fit a bar")
        events.append((pos, kind, length))
    return events


# ----------------------------------------------------------------------------------------------
# Tunes: parts and chords on a step grid

@dataclass
class Written:
    start: int                # step from the tune's origin (the start of its pickup)
    length: int
    pitch: int | None         # None for a rest
    line: bool = False        # the first note of a sung line


def parse_part(tune, part, text, pickup, bar):
    notes = []
    pos = 0
    line_mark = False
    for token in text.split():
        if token == "|":
            if pos < pickup or (pos - pickup) % bar:
                raise SourceError(f"tune {tune}, {part}: bar line at step {pos} is not on a bar "
                                  f"(pickup {pickup}, bar {bar})")
            continue
        if token == "/":
            line_mark = True
            continue
        m = re.match(r"^([^:]+):(\d+)$", token)
        if not m:
            raise SourceError(f"tune {tune}, {part}: cannot read {token!r}")
        what, length = m.group(1), int(m.group(2))
        if length < 1:
            raise SourceError(f"tune {tune}, {part}: {token!r} has no length")
        if what == "~":
            if not notes or notes[-1].pitch is None:
                raise SourceError(f"tune {tune}, {part}: a tie {token!r} needs a note before it")
            notes[-1].length += length
        elif what == "r":
            notes.append(Written(pos, length, None))
        else:
            notes.append(Written(pos, length, parse_pitch(what), line_mark))
            line_mark = False
        pos += length
    if line_mark:
        raise SourceError(f"tune {tune}, {part}: '/' at the end marks no note")
    return notes, pos


def parse_chords(tune, text, bar):
    bars = [b.split() for b in text.split("|") if b.strip()]
    steps = []
    current = None
    for number, symbols in enumerate(bars, 1):
        if bar % len(symbols):
            raise SourceError(f"tune {tune}, chords bar {number}: {len(symbols)} symbols do not "
                              f"share a bar of {bar} steps")
        share = bar // len(symbols)
        for symbol in symbols:
            if symbol == "-":
                current = None
            elif symbol != ".":
                current = parse_chord(symbol)
            steps.extend([current] * share)
    return steps


# ----------------------------------------------------------------------------------------------
# Building a song

@dataclass
class Note:
    start: int                # song step, 0-based (the roll's step is start + 1)
    length: int
    pitch: int
    role: str                 # "melody", "bass", "chord" or "part"


@dataclass
class Song:
    src: Source
    kind: str
    title: str
    key: str
    tempo: int
    bar: int
    beat: int
    length: int = 0
    notes: list = field(default_factory=list)
    chords: list = field(default_factory=list)      # per step: Chord or None
    lines: list = field(default_factory=list)       # (first step, text) per sung line
    volume: dict = field(default_factory=dict)      # step -> velocity from the step after it
    messages: list = field(default_factory=list)


def voicings(chord, count, low, high, avoid=()):
    """Every set of `count` different chord tones between low and high, within an octave, that
    keeps the chord's third (and, in three voices, its seventh)."""
    pitches = [p for p in range(low, high + 1) if p % 12 in chord.tones and p not in avoid]
    for combo in itertools.combinations(pitches, count):
        classes = [p % 12 for p in combo]
        if len(set(classes)) < count or combo[-1] - combo[0] > 12:
            continue
        if chord.third is not None and chord.third not in classes:
            continue
        if count >= 3 and chord.seventh is not None and chord.seventh not in classes:
            continue
        yield list(combo)


def choose_voicing(chord, windows, previous, avoid=(), count=3):
    """The voicing that moves least from the previous one, from the first of the (low, high)
    windows that holds one: in each, first keeping out of the keys in `avoid` (the bass of the
    moment) and with all voices, then with fewer."""
    def cost(voicing):
        if previous:
            moves = sum(min(abs(p - q) for q in previous) for p in voicing)
        else:
            low, high = windows[0]
            moves = abs(sum(voicing) / len(voicing) - (low + high) / 2)
        missing_root = 0 if chord.root in [p % 12 for p in voicing] else 1
        return moves + 0.1 * (voicing[-1] - voicing[0]) + missing_root

    for low, high in windows:
        for keep_out in (avoid, ()):
            for voices in (count, count - 1):
                found = list(voicings(chord, voices, low, high, keep_out))
                if found:
                    return min(found, key=cost)
    raise SourceError(f"no voicing of {chord.name} in {windows}")


def nearest_in_register(pitch_class, low, high, previous):
    choices = [p for p in range(low, high + 1) if p % 12 == pitch_class]
    if not choices:
        raise SourceError(f"bass register {low}..{high} holds no {NAMES[pitch_class]}")
    target = previous if previous is not None else (low + high) / 2
    return min(choices, key=lambda p: (abs(p - target), p))


class Builder:
    def __init__(self, src):
        self.src = src
        kind = src.header.get("kind", "song")
        if kind not in ("song", "intro"):
            raise SourceError(f"[song] kind must be song or intro, not {kind!r}")
        self.song = Song(src, kind, src.header.get("title", ""), src.header.get("key", ""),
                         header_int(src, "tempo", INTRO_TEMPO if kind == "intro" else None),
                         header_int(src, "bar"), header_int(src, "beat", 1))
        self.bass_range = header_range(src, "bass", (36, 52))
        self.chord_range = header_range(src, "chords", (52, 66))
        self.patterns = {n: parse_pattern(n, t, self.song.bar) for n, t in src.patterns.items()}
        self.melody = []                 # Written notes placed on song steps
        self.tops = []                   # the melody and the written parts: chords stay below
        self.previous_voicing = None
        self.previous_bass = None
        self.previous_bass_chord = None

    def build(self):
        song, src = self.song, self.src
        if not src.form:
            raise SourceError("[form] is empty")
        position = 0
        placed = []
        for entry in src.form:
            tune = src.tunes.get(entry.tune)
            if tune is None:
                raise SourceError(f"form: no tune {entry.tune!r}")
            pickup = int(tune.fields.get("pickup", 0))
            origin = position - pickup
            if origin < 0:
                raise SourceError(f"form: {entry.tune} starts the song but has a pickup")
            section = self.place_tune(tune, entry, origin, pickup)
            placed.append(section)
            volume = entry.options.get("volume")
            if volume is not None:
                velocity = int(volume)
                if not 1 <= velocity <= 127:
                    raise SourceError(f"form: volume {velocity} is not a velocity 1..127")
                song.volume[max(origin, 0)] = velocity
            position = origin + section["length"]
        song.length = position + header_int(src, "tail", 0)
        if song.kind == "intro":
            steps = header_int(src, "steps", INTRO_STEPS)
            if song.length != steps:
                raise SourceError(f"the intro tune is {song.length} steps long, not {steps}")
        for section in placed:
            self.accompany(section)
        self.resolve_shared_keys()
        if song.kind == "intro":
            self.check_intro_cuts()
        self.lint_harmony()
        return song

    def place_tune(self, tune, entry, origin, pickup):
        song = self.song
        bar = song.bar
        fields = tune.fields
        if "melody" not in fields:
            raise SourceError(f"tune {tune.name} has no melody")
        chords = parse_chords(tune.name, fields.get("chords", ""), bar)
        parts = {}
        ends = {}
        for part, text in fields.items():
            if part in ("pickup", "length", "pattern", "follow", "chords"):
                continue
            parts[part], ends[part] = parse_part(tune.name, part, text, pickup, bar)
        length = int(fields.get("length", pickup + len(chords) if chords else ends["melody"]))
        if ends["melody"] != length:
            raise SourceError(f"tune {tune.name}: the melody fills {ends['melody']} steps, "
                              f"the tune is {length}")
        for part, end in ends.items():
            if end > length:
                raise SourceError(f"tune {tune.name}: part {part} runs past the tune's end")
        if pickup + len(chords) > length:
            raise SourceError(f"tune {tune.name}: more chord bars than the tune has")

        # The pickup overlays the end of the tune before: its melody must rest there.
        for note in self.melody:
            if note.pitch is not None and note.start + note.length > origin:
                raise SourceError(f"tune {tune.name}: its pickup overlaps the melody note "
                                  f"{pitch_name(note.pitch)} at step {note.start + 1}")

        # Chords from bar 1 on.
        needed = origin + length
        if len(song.chords) < needed:
            song.chords.extend([None] * (needed - len(song.chords)))
        for i, chord in enumerate(chords):
            song.chords[origin + pickup + i] = chord
        for i in range(origin + pickup + len(chords), origin + length):
            song.chords[i] = None

        # Words.
        marks = [n for n in parts["melody"] if n.line]
        words = self.src.words.get(entry.words) if entry.words else []
        if words is None:
            raise SourceError(f"form: no words {entry.words!r}")
        if len(marks) != len(words):
            raise SourceError(f"tune {tune.name} with words {entry.words}: {len(marks)} line "
                              f"marks, {len(words)} lines of words")
        for note, text in zip(marks, words):
            song.lines.append((origin + note.start, text))

        for note in parts["melody"]:
            placed = Written(origin + note.start, note.length, note.pitch, note.line)
            self.melody.append(placed)
            self.tops.append(placed)
            if note.pitch is not None:
                song.notes.append(Note(placed.start, note.length, note.pitch, "melody"))
        for part, notes in parts.items():
            if part == "melody":
                continue
            for note in notes:
                if note.pitch is not None and part != "bass":
                    self.tops.append(Written(origin + note.start, note.length, note.pitch))
                if note.pitch is not None:
                    song.notes.append(Note(origin + note.start, note.length, note.pitch,
                                           "bass" if part == "bass" else "part"))
                    if part == "bass":
                        self.previous_bass = note.pitch

        pattern_name = entry.options.get("pattern", fields.get("pattern"))
        if pattern_name is not None and pattern_name not in self.patterns:
            raise SourceError(f"no pattern {pattern_name!r}")
        return {"tune": tune, "origin": origin, "pickup": pickup, "length": length,
                "bars": len(chords) // bar, "pattern": pattern_name,
                "explicit_bass": "bass" in parts, "follow": fields.get("follow") == "melody"}

    # -- accompaniment ----------------------------------------------------------------------

    def melody_held_at(self, step):
        for note in self.melody:
            if note.pitch is not None and note.start < step < note.start + note.length:
                return True
        return False

    def top_low_over(self, start, end):
        lows = [n.pitch for n in self.tops
                if n.pitch is not None and n.start < end and start < n.start + n.length]
        return min(lows) if lows else None

    def accompany(self, section):
        if section["pattern"] is None:
            return
        song = self.song
        events = self.patterns[section["pattern"]]
        bar = song.bar
        first = section["origin"] + section["pickup"]
        for b in range(section["bars"]):
            bar_start = first + b * bar
            queue = [(bar_start + pos, kind, length) for pos, kind, length in events]
            starts = {(bar_start + pos, category(kind)) for pos, kind, _ in events}
            queue.sort(key=lambda e: (e[0], category(e[1]) != "bass"))
            while queue:
                start, kind, length = queue.pop(0)
                chord = song.chords[start] if start < len(song.chords) else None
                if chord is None:
                    continue
                end = min(start + length, len(song.chords))
                for step in range(start + 1, end):
                    if category(kind) == "bass" and same_bass(song.chords[step], chord):
                        continue          # the bass note is the same under the new chord
                    if not same_chord(song.chords[step], chord):
                        # The chord changes under this note: end it there, and let the figure
                        # go on with the new chord unless the figure already starts one there.
                        if (step, category(kind)) not in starts:
                            again = "R" if category(kind) == "bass" else kind
                            queue.append((step, again, end - step))
                            queue.sort(key=lambda e: (e[0], category(e[1]) != "bass"))
                            starts.add((step, category(kind)))
                        end = step
                        break
                if section["follow"] and self.melody_held_at(start):
                    continue
                if category(kind) == "bass":
                    if not section["explicit_bass"]:
                        self.add_bass(start, end - start, kind, chord)
                else:
                    self.add_chord(start, end - start, kind, chord)

    def add_bass(self, start, length, kind, chord):
        if not same_bass(chord, self.previous_bass_chord):
            kind = "R"        # a new chord always starts from its root (or slash bass)
        self.previous_bass_chord = chord
        pitch_class = {"R": chord.bass, "F": chord.fifth, "T": chord.third}[kind]
        if pitch_class is None:
            pitch_class = chord.bass
        low, high = self.bass_range
        pitch = nearest_in_register(pitch_class, low, high, self.previous_bass)
        self.previous_bass = pitch
        self.song.notes.append(Note(start, length, pitch, "bass"))

    def add_chord(self, start, length, kind, chord):
        low, high = self.chord_range
        end = start + length
        bass = {n.pitch for n in self.song.notes
                if n.role == "bass" and n.start < end and start < n.start + n.length}
        floor = max(bass) + 1 if bass else low - 6     # never under the bass
        top = self.top_low_over(start, end)
        windows = [(low, high)]
        if top is not None:
            # At least a minor third under the tune, so its passing notes never rub a semitone
            # against the chord; closer, or lower down, only when nothing else fits.
            windows = [(low, min(high, top - 3)), (min(low, floor), min(high, top - 3)),
                       (low, min(high, top - 1)), (min(low, floor), min(high, top - 1)),
                       (low - 10, min(high, top - 1))]
        else:
            windows.append((min(low, floor), high))
        voicing = choose_voicing(chord, windows, self.previous_voicing, bass)
        self.previous_voicing = voicing
        chosen = {"C": voicing, "c": voicing[-2:], "1": voicing[:1], "2": voicing[1:2],
                  "3": voicing[2:3]}[kind]
        if len(voicing) < 3 and kind in ("2", "3"):
            chosen = voicing[-1:] if kind == "3" else []
        for pitch in chosen:
            self.song.notes.append(Note(start, length, pitch, "chord"))

    # -- how the players will treat the notes ----------------------------------------------

    def resolve_shared_keys(self):
        """Makes sure no key is struck while it still sounds (see the module notes)."""
        song = self.song
        if song.kind == "intro":
            # Every intro note sounds until the next step with notes; only doubles need going.
            seen = set()
            for note in sorted(song.notes, key=lambda n: n.role != "melody"):
                if (note.start, note.pitch) in seen:
                    song.notes.remove(note)
                seen.add((note.start, note.pitch))
            return
        changed = True
        while changed:
            changed = False
            steps = note_steps(song.notes)
            by_pitch = {}
            for note in sorted(song.notes, key=lambda n: (n.start, n.role != "melody")):
                by_pitch.setdefault(note.pitch, []).append(note)
            for pitch, notes in by_pitch.items():
                for a, b in zip(notes, notes[1:]):
                    if b.start >= sounding_until(a, steps):
                        continue
                    if a.start == b.start or (a.role == "melody" and b.role != "melody"):
                        song.notes.remove(b)          # the melody (or the same note) has the key
                    else:
                        a.length = b.start - a.start  # let the earlier note end as the next starts
                    changed = True
                    break
                if changed:
                    break

    def check_intro_cuts(self):
        """In the intro every note sounds until the next step with notes: nothing may start inside
        a melody note."""
        steps = note_steps(self.song.notes)
        for note in self.song.notes:
            if note.role != "melody":
                continue
            inside = [s for s in steps if note.start < s < note.start + note.length]
            if inside:
                raise SourceError(f"intro: the melody note {pitch_name(note.pitch)} at step "
                                  f"{note.start + 1} is cut by notes at step {inside[0] + 1}")

    def lint_harmony(self):
        """Notes the melody notes on a beat that are not in the chord (for review, not errors)."""
        song = self.song
        for note in song.notes:
            if note.role != "melody" or note.start % song.beat:
                continue
            chord = song.chords[note.start] if note.start < len(song.chords) else None
            if chord is not None and note.pitch % 12 not in chord.tones:
                bar, beat = divmod(note.start, song.bar)
                song.messages.append(f"step {note.start + 1} (bar {bar + 1} beat "
                                     f"{beat // song.beat + 1}): melody {pitch_name(note.pitch)} "
                                     f"over {chord.name}")


def category(kind):
    if kind in ("R", "F", "T"):
        return "bass"
    return "chord" if kind in ("C", "c") else "voice" + kind


def same_bass(a, b):
    return a is not None and b is not None and a.bass == b.bass


def same_chord(a, b):
    return (a is None and b is None) or (a is not None and b is not None and a.name == b.name)


def note_steps(notes):
    return sorted({n.start for n in notes})


def sounding_until(note, steps):
    """The step at which the full accompaniment switches the note off: the first step at or after
    its end that starts notes (a run of steps without notes holds it on)."""
    end = note.start + note.length
    for step in steps:
        if step >= end:
            return step
    return float("inf")


# ----------------------------------------------------------------------------------------------
# Writing

def roll_text(song, source_name):
    src = song.src
    lines = [f"; Made by tools/make-roll.py from tools/songs/{source_name}; edit the source, not "
             f"this file."]
    steps = {}

    def step(n):
        return steps.setdefault(n, {"bass": [], "chord": [], "part": [], "melody": [], "M": None,
                                    "L": None})

    for note in song.notes:
        if song.kind == "intro":
            code = note.pitch
        else:
            if note.length > 327:
                raise SourceError(f"a note of {note.length} steps does not fit a code")
            code = 100 * (note.length - 1) + note.pitch
        entry = step(note.start + 1)
        entry[note.role].append((note.pitch, code))
        if note.role == "melody" and song.kind == "song":
            entry["M"] = note.pitch

    if song.kind == "intro":
        lines += ["[0]", f"Title={song.title}"]
    else:
        spacing = header_int(src, "spacing", 2)
        if spacing not in (1, 2):
            raise SourceError("[song] spacing must be 1 or 2")
        first = 1 if spacing == 2 else 0
        words = {}
        for i, (start, text) in enumerate(song.lines):
            index = first + spacing * i
            words[index] = text
            step(start + 1)["L"] = index
        last_line = max(words) if words else -1
        first_melody = min(n.start for n in song.notes if n.role == "melody")
        intro = header_int(src, "intro", first_melody)    # the step before the first melody note
        lines += ["[0]", f"Title={song.title}", f"Lines={last_line}", f"Tempo={song.tempo}",
                  f"Length={song.length}", f"Intro={intro}", f"Key={song.key}", "", "[Words]"]
        lines += [f"{i}={words.get(i, '')}" for i in range(last_line + 1)]
        lines += ["", "[Volume]"]
        lines += [f"{s}={v}" for s, v in sorted(song.volume.items())]
    for n in sorted(steps):
        entry = steps[n]
        codes = []
        for role in ("bass", "chord", "part", "melody"):
            codes += [code for _, code in sorted(entry[role])]
        lines += ["", f"[{n}]"]
        lines += [f"{k}={code}" for k, code in enumerate(codes, 1)]
        if entry["M"] is not None:
            lines.append(f"M={entry['M']}")
        if entry["L"] is not None:
            lines.append(f"L={entry['L']}")
    text = "\r\n".join(lines) + "\r\n"
    text.encode("ascii")          # raises on anything that is not plain ASCII
    return text


def build(path, out_dir, write=True):
    src = read_source(path)
    song = Builder(src).build()
    text = roll_text(song, os.path.basename(path))
    output = src.header.get("output")
    if not output:
        raise SourceError("[song] needs output")
    target = os.path.join(out_dir, output)
    if write:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="ascii", newline="") as f:
            f.write(text)
    return song, target, text


def show(path):
    song, target, _ = build(path, ".", write=False)
    lines = {start: (i, text) for i, (start, text) in enumerate(song.lines)}
    by_step = {}
    for note in song.notes:
        by_step.setdefault(note.start, []).append(note)
    print(f"{song.title}: {song.length} steps, {song.tempo} ms, -> {os.path.normpath(target)}")
    for s in range(song.length):
        bar, within = divmod(s, song.bar)
        chord = song.chords[s] if s < len(song.chords) else None
        changed = chord is not None and (s == 0 or not same_chord(song.chords[s - 1], chord))
        notes = sorted(by_step.get(s, []), key=lambda n: n.pitch)
        if not notes and not changed and s not in lines:
            continue
        mel = [n for n in notes if n.role == "melody"]
        acc = " ".join(f"{pitch_name(n.pitch)}{'' if n.length == 1 else '*' + str(n.length)}"
                       for n in notes if n.role != "melody")
        text = f"{s + 1:4d} {bar + 1:3d}.{within:<2d} {chord.name if changed else '':6s} "
        text += f"{pitch_name(mel[0].pitch) + '*' + str(mel[0].length) if mel else '':8s} {acc}"
        if s in lines:
            text += f"   L: {lines[s][1]}"
        print(text)
    for message in song.messages:
        print("note:", message)


# ----------------------------------------------------------------------------------------------
# Checking finished rolls

def read_roll(path):
    """Sections and keys with the profile-file rules: names without regard to case, first wins."""
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if any(b > 127 for b in data):
        problems.append("holds characters outside ASCII")
    if re.search(rb"(?<!\r)\n", data) or re.search(rb"\r(?!\n)", data):
        problems.append("has line endings other than CR LF")
    sections = {}
    order = []
    current = None
    for raw in data.decode("latin-1").split("\n"):
        line = raw.rstrip("\r").strip()
        if line.startswith("[") and "]" in line:
            name = line[1:line.index("]")].strip()
            if name.lower() in sections:
                current = {}          # a repeated section: its entries are never read
                problems.append(f"section [{name}] appears twice")
            else:
                current = sections[name.lower()] = {}
                order.append(name)
            continue
        if current is None or "=" not in line or line.startswith(";"):
            continue
        key, value = line.split("=", 1)
        key = key.strip()
        if key.lower() in current:
            problems.append(f"key {key} appears twice in one section")
            continue
        current[key.lower()] = (key, value.strip())
    return sections, order, problems


def quoted(text):
    return len(text) >= 2 and text[0] == text[-1] and text[0] in "'\""


def read_int(value):
    m = re.match(r"^\s*([+-]?\d+)", value)
    return int(m.group(1)) if m else 0


def check_roll(path):
    sections, order, problems = read_roll(path)
    warnings = []
    intro_roll = os.path.basename(path).lower() == "intro"

    def value(section, key):
        entry = sections.get(section.lower(), {}).get(key.lower())
        return None if entry is None else entry[1]

    steps = {}
    for name in order:
        if not re.fullmatch(r"\d+", name):
            continue
        if name != str(int(name)):
            problems.append(f"section [{name}] is not a plain step number")
            continue
        if int(name) >= 1:
            steps[int(name)] = sections[name.lower()]

    if intro_roll:
        length, tempo, lines = INTRO_STEPS, INTRO_TEMPO, -1
        title = value("0", "Title")
        if title is None:
            warnings.append("no Title in section [0]")
    else:
        for key in HEADER_KEYS:
            if value("0", key) is None:
                problems.append(f"header key {key} is missing")
        title = value("0", "Title") or ""
        lines = read_int(value("0", "Lines") or "-1")
        tempo = read_int(value("0", "Tempo") or "-1")
        length = read_int(value("0", "Length") or "-1")
        intro = read_int(value("0", "Intro") or "-1")
        key_name = value("0", "Key") or ""
        if not 1 <= tempo <= 65535:
            problems.append(f"Tempo {tempo} is not a step length in milliseconds")
        if not 1 <= length <= 32767:
            problems.append(f"Length {length} is not a step count")
        if not 0 <= intro < length:
            problems.append(f"Intro {intro} does not lie within the song")
        if len(key_name) > KEYNAME_MAX:
            problems.append(f"Key {key_name!r} is longer than {KEYNAME_MAX} characters")
        if lines < 0:
            problems.append("Lines names no line of words")
        words = sections.get("words", {})
        for i in range(max(lines, -1) + 1):
            text = words.get(str(i), (None, ""))[1]
            if quoted(text):
                problems.append(f"Words line {i} is wrapped in quotes, which the reader strips")
            if len(text) > LINE_MAX:
                problems.append(f"Words line {i} is {len(text)} characters long (at most "
                                f"{LINE_MAX})")
        for key, _ in words.values():
            if not re.fullmatch(r"\d+", key) or int(key) > lines:
                warnings.append(f"Words line {key} is never shown (Lines is {lines})")
        volume = sections.get("volume")
        if volume is None or "0" not in volume:
            problems.append("Volume has no key 0")
        for key, v in (volume or {}).values():
            if not re.fullmatch(r"\d+", key) or int(key) > length:
                problems.append(f"Volume key {key} is not a step of the song")
            if not 1 <= read_int(v) <= 127:
                problems.append(f"Volume {key}={v} is not a velocity 1..127")
    if title is not None and quoted(title):
        problems.append("Title is wrapped in quotes, which the reader strips")
    if title is not None and len(title) > TITLE_MAX:
        problems.append(f"Title is {len(title)} characters long (at most {TITLE_MAX})")

    most = 0
    note_count = 0
    melody_steps = []
    lit = []
    notes = []          # (start, length, note) for the sounding simulation
    for n in sorted(steps):
        entries = steps[n]
        if n > length:
            problems.append(f"step {n} lies after the last step {length}")
        numbered = sorted(int(k) for k, _ in entries.values() if re.fullmatch(r"\d+", k))
        others = [k for k, _ in entries.values() if not re.fullmatch(r"\d+", k)]
        if numbered != list(range(1, len(numbered) + 1)):
            problems.append(f"step {n}: note keys {numbered} are not consecutive from 1")
        for k in others:
            if k.upper() not in ("L", "M"):
                problems.append(f"step {n}: unknown key {k}")
        codes = []
        for k in numbered:
            code = read_int(entries[str(k)][1])
            codes.append(code)
            if not 1 <= code <= 32767:
                problems.append(f"step {n} key {k}: code {code} is not a note")
                continue
            note = code % 100
            if not KEY_LOW <= note <= KEY_HIGH:
                problems.append(f"step {n} key {k}: note {note} lies outside {KEY_LOW}..{KEY_HIGH}")
            if intro_roll and code >= 100:
                warnings.append(f"step {n} key {k}: code {code} is never switched off")
            notes.append((n, code // 100 + 1, note))
        if len(set(c % 100 for c in codes)) != len(codes):
            problems.append(f"step {n}: the same note twice")
        most = max(most, len(codes))
        note_count += len(codes)
        if intro_roll:
            if n > INTRO_STEPS:
                problems.append(f"step {n} is never played (the intro loops after "
                                f"{INTRO_STEPS})")
            if others:
                warnings.append(f"step {n}: keys {others} are not read in the intro")
            continue
        if "m" in entries:
            m = read_int(entries["m"][1])
            melody_steps.append(n)
            if not 1 <= m < 100:
                problems.append(f"step {n}: M={m} is not a plain note below 100")
            elif not KEY_LOW <= m <= KEY_HIGH:
                problems.append(f"step {n}: M={m} lies outside {KEY_LOW}..{KEY_HIGH}")
            if m not in [c % 100 for c in codes]:
                problems.append(f"step {n}: M={m} is not among the step's notes (its key would "
                                f"stay lit in melody playback)")
        if "l" in entries:
            line = read_int(entries["l"][1])
            lit.append((n, line))
            if not 0 <= line <= lines:
                problems.append(f"step {n}: L={line} lies outside 0..{lines}")
            elif not sections.get("words", {}).get(str(line), (None, ""))[1]:
                warnings.append(f"step {n}: L={line} lights an empty line")

    if not intro_roll:
        if not melody_steps:
            problems.append("no step has a melody note M")
        elif melody_steps[0] != intro + 1:
            warnings.append(f"the melody begins at step {melody_steps[0]}, not at Intro + 1 = "
                            f"{intro + 1}")
        shown = [line for _, line in lit]
        if shown != sorted(shown):
            warnings.append("the lines are not lit in order")
        words = sections.get("words", {})
        unlit = [i for i in range(lines + 1) if words.get(str(i), (None, ""))[1] and i not in shown]
        if unlit:
            warnings.append(f"lines never lit: {unlit}")
        struck = restruck_keys(notes)
        if struck:
            warnings.append(f"{len(struck)} notes strike a key that still sounds, first at step "
                            f"{struck[0]}")
    elif 1 not in steps or "1" not in steps[1]:
        warnings.append("step 1 starts no notes")

    seconds = length * tempo / 1000
    summary = (f"{os.path.relpath(path)}: {'intro tune' if intro_roll else repr(title)}, "
               f"{length} steps x {tempo} ms = {seconds:.1f} s, {len(steps)} steps with entries, "
               f"{note_count} notes, at most {most} notes a step")
    if not intro_roll:
        summary += f", lines 0..{lines}, Intro {intro}, Key {value('0', 'Key')}"
    return summary, problems, warnings


def restruck_keys(notes):
    """Steps where the full accompaniment strikes a key whose earlier note has not been
    switched off yet."""
    steps = sorted({s for s, _, _ in notes})
    sounding = {}
    found = []
    for start, length, note in sorted(notes):
        if note in sounding and start < sounding[note]:
            found.append(start)
        probe = Note(start, length, note, "")
        sounding[note] = sounding_until(probe, steps)
    return found


# ----------------------------------------------------------------------------------------------

def main(argv):
    if hasattr(signal, "SIGPIPE"):
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)     # quiet when piped into head
    parser = argparse.ArgumentParser(description="Build or check Rollavox song rolls.")
    parser.add_argument("--check", action="store_true", help="check finished rolls")
    parser.add_argument("--show", action="store_true", help="print the timeline of sources")
    parser.add_argument("--out-dir", help="the folder the rolls are written into")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args(argv)

    if args.check:
        failed = False
        for path in args.files:
            summary, problems, warnings = check_roll(path)
            print(summary)
            for w in warnings:
                print(f"  warning: {w}")
            for p in problems:
                print(f"  FAIL: {p}")
            failed = failed or bool(problems)
        print("all rolls pass" if not failed else "some rolls FAIL")
        return 1 if failed else 0

    sources = args.files or sorted(glob.glob(os.path.join(SONG_DIR, "*.song")))
    if not args.show and not args.out_dir:
        parser.error("building rolls needs --out-dir")
    try:
        for path in sources:
            if args.show:
                show(path)
                continue
            song, target, _ = build(path, args.out_dir)
            print(f"{os.path.normpath(target)}: {song.length} steps x {song.tempo} ms = "
                  f"{song.length * song.tempo / 1000:.1f} s")
            if song.messages:
                print(f"  {len(song.messages)} melody notes on a beat lie outside their chord "
                      f"(passing notes? --show lists them)")
            _, problems, warnings = check_roll(target)
            for w in warnings:
                print(f"  warning: {w}")
            if problems:
                raise SourceError("the roll made from it fails its check: " + "; ".join(problems))
    except SourceError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
