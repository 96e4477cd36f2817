/*
 * Moves an open song forward one step per Tick. PassOver first catches up silently, then one of
 * four tick routines advances currentStep, sounds the new step and hands over to ShowStepAndPump
 * for keys, lyrics and window events. Those events may stop the run, so the run number taken at
 * the start of Tick decides whether the step may still end the song. Accompaniment notes are
 * recorded in the shared PlaybackState with start and length, from which ExpireNotes and, after
 * the last step, the tail timer send the note-offs.
 */
#include "playback/StepSequencer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "sound/KeyTables.h"

namespace rollavox {
namespace {
constexpr int kAbsent = SongRoll::kAbsent;
// Upper limit for a melody tone; the next melody note or the end of the song stops it sooner.
constexpr int kMelodyToneMs = 2000;
constexpr int kLongestToneMs = 32767;
}  // namespace

StepSequencer::StepSequencer(SequencerParts parts, OneShotTimer& tailTimer)
    : parts_(std::move(parts)), tailTimer_(tailTimer) {
    // The handler keeps a pointer to this object, so the timer must not fire once the sequencer is
    // gone or has been moved.
    tailTimer_.SetHandler([this] { OnTailTimer(); });
}

StepResult StepSequencer::Tick(StepMode mode, int stepsPassedOver) {
    run_ = parts_.clock.generation();
    // The one place where a step chooses its output.
    const bool speaker = parts_.state.pcSpeakerMode;
    // Leaving before PassOver means that the song position stays where it is for this tick.
    if (speaker && parts_.os.WindowsPlatform() != OsVersion::kSpeakerFamily) {
        return StepResult::SongGoesOn;
    }
    PassOver(mode, speaker, stepsPassedOver);
    switch (mode) {
        case StepMode::Accompaniment:
            return speaker ? SpeakerAccompanimentTick() : AccompanimentTick();
        case StepMode::Melody:
            return speaker ? SpeakerMelodyTick() : MelodyTick();
    }
    return StepResult::SongGoesOn;
}

// Drops the schedule only: no note-off is sent, and the records in soundingNotes stay as they are.
void StepSequencer::CancelTail() {
    tailTimer_.Cancel();
    tail_.clear();
}

void StepSequencer::PassOver(StepMode mode, bool speaker, int steps) {
    PlaybackState& state = parts_.state;
    if (steps <= 0 || AtSongEnd()) {
        return;
    }
    // Once is enough, because the steps passed over below never light their keys.
    UnlightStepKeys(state.currentStep);
    for (int n = 0; n < steps && !AtSongEnd(); ++n) {
        const int s = state.currentStep;
        if (!speaker) {
            // Velocity changes count even in silent steps, so the next note that sounds has the
            // right loudness.
            ApplyStepVolume(s);
        }
        state.currentStep = s + 1;
        // Lyrics run one step ahead of the step now current, just as in ShowStepAndPump.
        ShowStepLyric(s + 2);
        if (mode == StepMode::Accompaniment) {
            if (!speaker && parts_.roll.StepNoteCode(s + 1, 1) != kAbsent) {
                ExpireNotes();
            }
        } else if (parts_.roll.StepMelodyCode(s + 1) != kAbsent) {
            // The melody note sounding would have ended here; the one passed over never began.
            if (speaker) {
                parts_.tone.StopTone();
            } else {
                EndPreviousMelodyNote();
                // 0 means that no melody note is pending, so the next EndPreviousMelodyNote
                // returns at once.
                state.lastNoteStep = 0;
            }
        }
    }
}

void StepSequencer::UnlightStepKeys(int step) {
    if (step <= 0) {
        return;
    }
    parts_.roll.ReadStepNotes(
        step, [] { return true; },
        [this](int, int code) { parts_.keys.UnlightKey(NoteOfCode(code + litShift_)); });
}

void StepSequencer::ApplyStepVolume(int step) {
    const int volume = parts_.roll.StepVolume(step);
    // A volume outside 1 to 127 leaves the velocity as it was.
    if (volume >= 1 && volume <= 127) {
        parts_.midi.SetNoteVelocity(volume);
    }
}

void StepSequencer::ShowStepLyric(int step) {
    const int line = parts_.roll.StepLyricLine(step);
    if (line != kAbsent) {
        parts_.lyrics.ScrollLyrics();
        parts_.lyrics.HighlightWordsLine(line);
    }
}

bool StepSequencer::ShowStepAndPump(int leftStep, const std::vector<int>& litNotes) {
    UnlightStepKeys(leftStep);
    // Must follow the unlighting above, which still needs the shift the old keys were lit with;
    // set earlier, it would darken the wrong keys after a change of transposition.
    litShift_ = parts_.state.transpose;
    for (const int note : litNotes) {
        parts_.keys.LightKey(note);
    }
    ShowStepLyric(leftStep + 2);
    if (parts_.pumpEvents) {
        // Handlers run in here and may pause or reset the song, so callers check the answer before
        // they act on the state again.
        parts_.pumpEvents();
    }
    return parts_.clock.IsCurrentRun(run_);
}

void StepSequencer::ExpireNotes() {
    PlaybackState& state = parts_.state;
    for (int note = 1; note <= 99; ++note) {
        SoundingNote& record = state.soundingNotes[note];
        // A note started at step 5 with length 3 covers steps 5, 6 and 7; 5 + 3 - 1 = 7 is below
        // 8, so it ends when step 8 is reached.
        if (record.active && record.startStep + record.lengthSteps - 1 < state.currentStep) {
            parts_.midi.NoteOff(note);
            record.active = false;
        }
    }
}

void StepSequencer::EndPreviousMelodyNote() {
    const int step = parts_.state.lastNoteStep;
    if (step == 0) {
        return;
    }
    const int code = parts_.roll.StepMelodyCode(step);
    if (code != kAbsent && LengthOfCode(code) == 1) {
        // The code is read from the roll again and shifted as it was at the start, so the note-off
        // names the note that was really switched on.
        parts_.midi.NoteOff(NoteOfCode(code + lastNoteShift_));
    }
}

int StepSequencer::AdvanceStep(bool applyVolume) {
    PlaybackState& state = parts_.state;
    const int s = state.currentStep;
    if (applyVolume) {
        ApplyStepVolume(s);
    }
    state.currentStep = s + 1;
    return s;
}

bool StepSequencer::AtSongEnd() {
    return parts_.state.currentStep >= parts_.roll.SongLength();
}

void StepSequencer::StartNote(int code, std::vector<int>& litNotes) {
    PlaybackState& state = parts_.state;
    const int note = Shifted(code);
    if (code <= 0 || note < 1) {
        return;  // no note, or shifted below the lowest note
    }
    // One record per note number: starting a note again replaces its start and length. The running
    // number tells the two starts apart when the tail timer fires.
    state.soundingNotes[note] = {state.currentStep, LengthOfCode(code), true, ++notesStarted_};
    parts_.midi.NoteOn(note);
    litNotes.push_back(note);
}

StepResult StepSequencer::AccompanimentTick() {
    PlaybackState& state = parts_.state;
    const int s = AdvanceStep(true);
    std::vector<int> lit;
    if (parts_.roll.StepNoteCode(state.currentStep, 1) != kAbsent) {
        // Ending comes before starting. The other way round, a note repeated in this step would
        // have its old record overwritten and its old note-off would never be sent.
        ExpireNotes();
        state.lastNoteStep = state.currentStep;
        lastNoteShift_ = state.transpose;
        parts_.roll.ReadStepNotes(
            state.currentStep, [] { return true; }, [&](int, int code) { StartNote(code, lit); });
    }

    if (!ShowStepAndPump(s, lit) || !AtSongEnd()) {
        return StepResult::SongGoesOn;
    }
    ScheduleTail(state.currentStep);
    return StepResult::SongEnded;
}

StepResult StepSequencer::MelodyTick() {
    PlaybackState& state = parts_.state;
    const int s = AdvanceStep(true);
    std::vector<int> lit;
    const int code = parts_.roll.StepMelodyCode(state.currentStep);
    if (code != kAbsent) {
        // Reads lastNoteStep and lastNoteShift_, so it has to run before the next two lines
        // replace them.
        EndPreviousMelodyNote();
        state.lastNoteStep = state.currentStep;
        lastNoteShift_ = state.transpose;
        const int note = Shifted(code);
        parts_.midi.NoteOn(note);
        lit.push_back(note);
    }

    if (!ShowStepAndPump(s, lit) || !AtSongEnd()) {
        return StepResult::SongGoesOn;
    }
    // Melody notes are not recorded in soundingNotes, so there is no tail to schedule and
    // everything stops at once.
    parts_.midi.AllNotesOff();
    return StepResult::SongEnded;
}

StepResult StepSequencer::SpeakerAccompanimentTick() {
    PlaybackState& state = parts_.state;
    const int s = AdvanceStep(false);
    // The speaker plays one tone: the last numbered note, read again.
    const int count = *parts_.roll.ReadStepNotes(
        state.currentStep, [] { return true; }, [](int, int) {});
    std::vector<int> lit;
    const int code = parts_.roll.StepNoteCode(state.currentStep, count);
    if (code != kAbsent) {
        SpeakerStepTone(code + state.transpose);
        lit.push_back(Shifted(code));
    }

    if (!ShowStepAndPump(s, lit) || !AtSongEnd()) {
        return StepResult::SongGoesOn;
    }
    parts_.tone.StopTone();
    return StepResult::SongEnded;
}

StepResult StepSequencer::SpeakerMelodyTick() {
    PlaybackState& state = parts_.state;
    const int s = AdvanceStep(false);
    std::vector<int> lit;
    const int code = parts_.roll.StepMelodyCode(state.currentStep);
    if (code != kAbsent) {
        parts_.tone.StopTone();
        const int note = Shifted(code);
        parts_.tone.PlayTone(static_cast<float>(NoteToFrequency(note)), kMelodyToneMs);
        lit.push_back(note);
    }

    if (!ShowStepAndPump(s, lit) || !AtSongEnd()) {
        return StepResult::SongGoesOn;
    }
    parts_.tone.StopTone();
    return StepResult::SongEnded;
}

void StepSequencer::SpeakerStepTone(int value) {
    const int frequency = NoteToFrequency(NoteOfCode(value));
    // No frequency for this note: nothing new is played, and a tone already playing is not stopped
    // here.
    if (frequency == -1) {
        return;
    }
    // The whole value counts, the note number included; halves go to the even neighbour.
    const double exact = (value + 100) / 100.0 * parts_.clock.intervalMs();
    // With a value of 412 and an interval of 125 ms, 512 / 100 * 125 gives 640 ms; longer results
    // are cut to kLongestToneMs.
    const double duration = std::min<double>(std::nearbyint(exact), kLongestToneMs);
    parts_.tone.PlayTone(static_cast<float>(frequency), static_cast<int>(duration));
}

void StepSequencer::ScheduleTail(int lastStep) {
    // The last step is played: each note still sounding stops once its own length has run,
    // counted in steps from its start, at the earliest one step from now.
    PlaybackState& state = parts_.state;
    const Nanoseconds now = parts_.clock.Now();
    const Nanoseconds interval = std::chrono::milliseconds(parts_.clock.intervalMs());
    for (int note = 1; note <= 99; ++note) {
        const SoundingNote& record = state.soundingNotes[note];
        if (record.active) {
            // With last step 20, a note started at 18 with length 4 has 18 + 4 - 20 = 2 steps
            // left; with length 1 the sum is -1 and is raised to 1.
            const int steps = std::max(1, record.startStep + record.lengthSteps - lastStep);
            tail_.push_back({now + steps * interval, note, record.startNumber});
        }
    }
    // Notes due at the same moment go off in the order they were started.
    std::sort(tail_.begin(), tail_.end(), [](const TailNote& a, const TailNote& b) {
        return std::tie(a.due, a.startNumber) < std::tie(b.due, b.startNumber);
    });
    // One timer serves the whole list: it is armed for the earliest note, and OnTailTimer arms it
    // again for the next.
    if (!tail_.empty()) {
        tailTimer_.ArmAt(tail_.front().due);
    }
}

void StepSequencer::OnTailTimer() {
    const Nanoseconds now = parts_.clock.Now();
    auto due = tail_.begin();
    // The list is sorted by due time, so the loop can stop at the first note not yet due; a late
    // timer handles several notes in one go.
    for (; due != tail_.end() && due->due <= now; ++due) {
        SoundingNote& record = parts_.state.soundingNotes[due->note];
        // A note started again since the song ended belongs to whoever started it.
        if (record.active && record.startNumber == due->startNumber) {
            parts_.midi.NoteOff(due->note);
            record.active = false;
        }
    }
    tail_.erase(tail_.begin(), due);
    if (!tail_.empty()) {
        tailTimer_.ArmAt(tail_.front().due);
    }
}

}  // namespace rollavox
