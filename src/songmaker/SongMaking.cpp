/*
 * Takes a song through its making: passes are recorded over each other, undone, played back, given
 * words with tapped steps, and saved as a roll. Record, Play, Sync and Tap do nothing in a stage
 * that does not suit them. Presses, releases and taps are stamped with the monotonic clock here,
 * and the recording and the player turn those times into steps. During a pass the metronome drives
 * OnStep, which starts the accompaniment and ends the pass after the song's last step. Playback
 * and saving both build their roll with MakeRoll from the naming, the recording and the words.
 */
#include "songmaker/SongMaking.h"

#include <variant>

namespace rollavox {

SongMaking::SongMaking(SongMakingParts parts) : parts_(parts) {
    // The handler holds `this`, so the object must stay at its address for as long as the
    // metronome can call it.
    parts_.metronome.SetStepHandler([this](int step) { OnStep(step); });
}

bool SongMaking::SetShape(SongShape shape) {
    // Notes are kept as clock times and put on steps by the shape, so a new tempo would shift
    // every note already played. A pass counts from its count-in on, which refuses a change then
    // too.
    if (recording_.passes() > 0) {
        return false;
    }
    recording_ = SongRecording(SongShape::Of(shape.beatsPerMinute, shape.bars));
    return true;
}

void SongMaking::SetNaming(SongNaming naming) {
    naming_ = std::move(naming);
    Edited();
}

void SongMaking::Record() {
    if (stage_ != MakingStage::Setting && stage_ != MakingStage::Recorded) {
        return;
    }
    // Made before the new pass begins, so what is played into it is not played back at once.
    if (recording_.passes() > 0) {
        accompaniment_ = MakeRoll(naming_, recording_, words_);
    }
    // The metronome answers when step 1 will fall, and the pass measures its notes from that
    // moment.
    recording_.BeginPass(parts_.metronome.Start(recording_.shape()));
    stage_ = MakingStage::CountingIn;
    Changed();
}

void SongMaking::Stop() {
    switch (stage_) {
        case MakingStage::CountingIn:
        case MakingStage::Recording:
            parts_.metronome.Stop();
            StopPlayer();
            // A stop during the count-in may come before step 0 has used the accompaniment; it
            // must not wait for a later pass.
            accompaniment_.reset();
            recording_.EndPass(parts_.time.Now());
            stage_ = MakingStage::Recorded;
            Edited();
            break;
        case MakingStage::Playing:
        case MakingStage::Syncing:
            StopPlayer();
            stage_ = MakingStage::Recorded;
            Changed();
            break;
        case MakingStage::Setting:
        case MakingStage::Recorded:
            break;
    }
}

void SongMaking::Undo() {
    // A running pass is closed by Stop before it is taken back, so the metronome and the player do
    // not run on for a pass that is gone.
    if (stage_ != MakingStage::Setting && stage_ != MakingStage::Recorded) {
        Stop();
    }
    recording_.Undo();
    stage_ = recording_.passes() > 0 ? MakingStage::Recorded : MakingStage::Setting;
    Edited();
}

void SongMaking::Clear() {
    // Stop comes first because it may call Edited, which can set unsaved_ again; the resets below
    // then have the last word.
    Stop();
    recording_ = SongRecording(recording_.shape());
    words_ = SungLines();
    naming_ = SongNaming();
    stage_ = MakingStage::Setting;
    unsaved_ = false;
    Changed();
}

void SongMaking::MarkMelody(std::optional<int> pass) {
    recording_.MarkMelody(pass);
    Edited();
}

void SongMaking::Press(int pitch, int velocity, NoteSource source) {
    // Notes of the count-in are recorded too: one played a little early lands on step 1.
    recording_.Press(parts_.time.Now(), pitch, velocity, source);
}

void SongMaking::Release(int pitch, NoteSource source) {
    recording_.Release(parts_.time.Now(), pitch, source);
}

void SongMaking::Play() {
    if (stage_ != MakingStage::Recorded) {
        return;
    }
    // The stage moves on only when the player took the roll; after a refusal the song is still
    // Recorded.
    if (!PlayRoll(MakeRoll(naming_, recording_, words_))) {
        return;
    }
    stage_ = MakingStage::Playing;
    Changed();
}

void SongMaking::Sync() {
    if (stage_ != MakingStage::Recorded || words_.lines().empty() || words_.Problem()) {
        return;
    }
    // Without the steps tapped before, so the highlight waits for the new taps.
    SungLines untapped = words_;
    untapped.BeginSync(recording_.shape());
    if (!PlayRoll(MakeRoll(naming_, recording_, untapped))) {
        return;
    }
    // The old steps are dropped only once the player runs, so a failed start leaves them as they
    // were.
    words_.BeginSync(recording_.shape());
    stage_ = MakingStage::Syncing;
    Edited();
}

void SongMaking::Tap() {
    if (stage_ == MakingStage::Syncing &&
        words_.Tap(parts_.player.StepNearest(parts_.time.Now()))) {
        Edited();
    }
}

void SongMaking::SongEnded() {
    // Cleared in every stage: an accompaniment may end while its pass still records, and the later
    // Stop must then leave the player alone. The stage stays Recording in that case.
    playerRuns_ = false;
    if (stage_ == MakingStage::Playing || stage_ == MakingStage::Syncing) {
        stage_ = MakingStage::Recorded;
        Changed();
    }
}

void SongMaking::SetWords(std::string_view text) {
    words_.SetText(text);
    Edited();
}

bool SongMaking::MoveLine(int line, int by) {
    if (!words_.Move(line, by)) {
        return false;
    }
    Edited();
    return true;
}

std::string SongMaking::FileStem() const {
    // Title "Dawn" with key "G" gives "Dawn (G)" to SongFileStem; without a key the title goes
    // alone.
    return SongFileStem(naming_.key ? naming_.title + " (" + *naming_.key + ")" : naming_.title);
}

std::string SongMaking::Save() {
    if (recording_.passes() == 0) {
        return "Record a pass before saving the song.";
    }
    if (auto problem = words_.Problem()) {
        return *problem;
    }
    auto saved = parts_.songs.SaveNew(FileStem(), RollText(MakeRoll(naming_, recording_, words_)));
    // A string in the answer is the reason for a failure, and unsaved_ then stays as it was;
    // otherwise the answer is the path written.
    if (auto* why = std::get_if<std::string>(&saved)) {
        return "The song was not saved. " + *why;
    }
    const auto& path = std::get<std::filesystem::path>(saved);
    unsaved_ = false;
    Changed();
    return "The song is saved as \"" + path.filename().string() + "\" in " +
           path.parent_path().string() + ". OPEN it in the main window to sing it.";
}

void SongMaking::OnStep(int step) {
    if (step == 0 && accompaniment_) {
        // Its step 1 sounds a step from now, with the new pass's.
        // Heard or not, the pass goes on.
        PlayRoll(*accompaniment_);
        accompaniment_.reset();
    } else if (step == 1) {
        stage_ = MakingStage::Recording;
        Changed();
    } else if (step > recording_.shape().Steps()) {
        // With 8 bars the song has 128 steps, so step 129 ends the pass. Stop runs inside the
        // metronome's own callback here, so the metronome must allow being stopped from its
        // handler.
        Stop();
    }
}

std::string SongMaking::NextStep() const {
    switch (stage_) {
        case MakingStage::Setting:
            return "Set the title, tempo and length, then press RECORD and play after the "
                   "count-in.";
        case MakingStage::CountingIn:
            return "Listen to the count-in bar, then play from its next beat.";
        case MakingStage::Recording:
            return "Recording: play with the clicks, or press STOP.";
        case MakingStage::Playing:
            return "Playing the song so far; STOP ends it.";
        case MakingStage::Syncing:
            if (const auto line = words_.NextToTap()) {
                return "Press Space as line " + std::to_string(*line + 1) + " begins.";
            }
            return "Every line has its step; STOP, or let the song play on.";
        case MakingStage::Recorded:
            break;
    }
    // Only Recorded comes this far. The checks follow the order of the work: words, their length,
    // their steps, then saving.
    if (words_.lines().empty()) {
        return "RECORD again to add a layer, or type the words, one line for each sung line.";
    }
    if (const auto problem = words_.Problem()) {
        return *problem;
    }
    if (words_.NextToTap()) {
        return "Press SYNC and tap Space as each line begins, or RECORD again to add a layer.";
    }
    return unsaved() ? "SAVE the song, or move a line a step with EARLIER and LATER."
                     : "The song is saved; OPEN it in the main window to sing it.";
}

bool SongMaking::PlayRoll(const RollContent& roll) {
    playerRuns_ = parts_.player.Play(roll);
    return playerRuns_;
}

// Only a song the Song Maker started is stopped: a stop of the player silences every note,
// those still held on the keys too.
void SongMaking::StopPlayer() {
    if (playerRuns_) {
        parts_.player.Stop();
        playerRuns_ = false;
    }
}

void SongMaking::Edited() {
    // With no pass and no words there is nothing to lose, so a changed title alone does not count
    // as unsaved.
    unsaved_ = recording_.passes() > 0 || !words_.lines().empty();
    Changed();
}

void SongMaking::Changed() const {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace rollavox
