#pragma once

#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/AppServices.h"
#include "app/FirstExposure.h"
#include "app/InputHandOver.h"
#include "app/MadeSongPlayback.h"
#include "app/SoundLossNotice.h"
#include "app/TerminationSignals.h"
#include "keymap/KeyMapFile.h"
#include "keymap/KeyMapWindow.h"
#include "keymap/KeyPreview.h"
#include "keymap/KeyboardInstrument.h"
#include "lyrics/SongOpener.h"
#include "playback/InputKeyboard.h"
#include "playback/IntroPlayer.h"
#include "playback/NoteVoice.h"
#include "playback/OnScreenKeys.h"
#include "playback/SongPlayer.h"
#include "settings/InputSelection.h"
#include "settings/KeySetWindow.h"
#include "settings/OutputSelection.h"
#include "settings/RememberedSettings.h"
#include "settings/SettingsWindow.h"
#include "settings/TempoChange.h"
#include "songmaker/Metronome.h"
#include "songmaker/SongMakerWindow.h"
#include "songmaker/SongMaking.h"
#include "windows/AdWindow.h"
#include "windows/InfoWindows.h"
#include "windows/IntroFx.h"
#include "windows/OpeningWindow.h"
#include "windows/PianoWindow.h"
#include "windows/Ticker.h"

namespace rollavox {

// The composition root: every state object, player and window of the program, and the wiring
// between them.
class Application {
  public:
    explicit Application(AppServices services);
    ~Application();

    // The start-up at once: the start screen shown, the remembered device or the built-in
    // synthesizer opened, the sound state set, the intro begun. False when the program ended
    // during it (a termination signal while the failed-open question was up).
    bool Start();
    // The same start-up with the devices opened from the event loop once a window of the
    // program is on the screen, as the program starts: the start screen does not wait for
    // the synthesizer. A program that ends meanwhile ends as it would anywhere else.
    void StartShowingFirst();
    // A song named on the command line or by a later copy: the start screen ends as START ends
    // it, a playing song stops as RESET stops it, and the song opens as OPEN opens it, in the
    // main window brought to the front. While the program is ending, only what shows comes to
    // the front; a song named while a question or dialog waits opens once it is answered.
    void OpenSong(const std::filesystem::path& song);
    // The Song Maker, in front: from the settings window's Songs menu and --make-song.
    void ShowSongMaker();
    // A later copy was started: the window last active comes to the front.
    void BringToFront();
    bool ended() const { return ended_; }
    // What the program returns: 0, or 128 + the number of the signal that ended it.
    int exitCode() const { return exitCode_; }

    // A termination signal (SIGTERM, SIGINT, SIGHUP) ends the program as EXIT does, without the
    // exit offer: the song stops, the port is silenced and closed, the tone stops and the
    // cursor file goes.
    void EndOn(TerminationSignals& endSignals);

    // For tests of the wiring.
    PianoWindow& piano() { return piano_; }
    SettingsWindow& settings() { return settings_; }
    OpeningWindow& opening() { return opening_; }
    AdWindow& exitOffer() { return ad_; }
    MidiOut& midi() { return midi_; }
    PlaybackState& state() { return state_; }
    OutputSelection& output() { return output_; }
    const SoundLossNotice& soundLossNotice() const { return soundLossNotice_; }

  private:
    void ShowStartScreen();
    bool OpenDevices();
    void WirePiano();
    void WireSettings();
    void WireOpening();
    void WireExitWindows();
    void WireSongMaker();
    void IntroTick();
    void ShowPiano();
    void ShowSynthLatency();
    void WatchSound();
    void ExitFromPiano();
    // Leaving from the main window: the song stops, the port is silenced and closed, the
    // cursor file goes.
    void ReleaseForExit(bool stopTone);
    void EndOnSignal(int signalNumber);
    // Ends the program at once; the RAII teardown still runs. The first reason given holds.
    void EndNow(int exitCode = 0);
    void TrackActiveWindow();
    // What the user sets and the program remembers between runs, in the order it is given back.
    void RememberValues();
    // The Devices item of the remembered output, the built-in synthesizer when there is none.
    int StartDeviceItem();
    // Where OPEN's dialog starts: the folder of the last roll chosen while it is there.
    std::filesystem::path OpenFolder() const;

    AppServices services_;
    ProfileStore store_;
    MidiOut midi_;
    OsVersion os_;
    PlaybackState state_;
    SongRoll roll_;
    SongRoll introRoll_;
    std::unique_ptr<OneShotTimer> stepTimer_;
    std::unique_ptr<OneShotTimer> tailTimer_;
    std::unique_ptr<OneShotTimer> tempoResumeTimer_;
    std::unique_ptr<OneShotTimer> introTimer_;
    std::unique_ptr<OneShotTimer> motionTimer_;
    std::unique_ptr<OneShotTimer> exitOfferTimer_;
    std::unique_ptr<OneShotTimer> settingsSaveTimer_;
    std::unique_ptr<OneShotTimer> metronomeTimer_;
    RememberedSettings remembered_;
    std::filesystem::path openFolder_;

    PianoWindow piano_;
    KeySetWindow keySet_;
    SongPlayer player_;
    SongFolder songs_;
    SongOpener opener_;
    NoteVoice pianoVoice_;  // the main window's keyboard played by computer keys
    NoteVoice mouseVoice_;  // and by the mouse, told apart for a song being made
    OnScreenKeys mouseKeys_;
    TempoChange tempo_;
    SettingsWindow settings_;
    OutputSelection output_;
    NoteVoice inputVoice_;  // and by a MIDI keyboard on an input port
    InputKeyboard inputKeyboard_;
    InputHandOver inputHandOver_;
    InputSelection input_;
    KeyMapFile keyMap_;
    HeldKeys heldKeys_;
    KeyboardInstrument pianoInstrument_;
    KeyPreview* pianoKeyPreview_;  // owned by the window
    KeyMapWindow keyMapWindow_;
    IntroPlayer intro_;
    Ticker introTicker_;
    IntroFx introFx_;
    InfoWindows info_;
    OpeningWindow opening_;
    AdWindow ad_;
    FirstExposure exposure_;
    Metronome metronome_;
    MadeSongPlayback madePlayback_;
    SongMaking songMaking_;
    std::unique_ptr<SongMakerWindow> songMaker_;  // made when first shown
    // Looks at the built-in synthesizer's sound a few times a second; no precise timer needed.
    QTimer soundWatch_;
    SoundLossNotice soundLossNotice_;
    // The window the user last worked in, for a later copy to bring to the front.
    QPointer<QWidget> lastActive_;
    std::optional<std::filesystem::path> pendingSong_;
    bool devicesOpened_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
};

}  // namespace rollavox
