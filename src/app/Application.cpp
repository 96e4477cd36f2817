/*
 * Puts the program together from its services, connects the windows' signals to the objects that
 * do the work, and runs start-up and shutdown. The constructor wires everything; after it, Start
 * or StartShowingFirst shows the start screen and leads to OpenDevices, which does its work a
 * single time. From then on control comes from window signals, timers and termination signals, and
 * notes flow through the voices to the output and to the song being made. Remembered values are
 * loaded before the device is chosen, given back after the start values are set, and saved on the
 * ways out. The flags devicesOpened_ and ended_ tie these paths together, since a dialog during
 * start-up can let timers and signals in.
 */
#include "app/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWindow>
#include <cstdint>
#include <limits>
#include <utility>

#include "app/UserActivation.h"
#include "lyrics/SongLibrary.h"
#include "platform/FindFile.h"
#include "platform/FreedMemory.h"
#include "settings/InstrumentNames.h"
#include "settings/TestRange.h"
#include "windows/LyricsBox.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {
namespace names = timer_names;
// The note velocity set each time the main window or the start screen is activated, in place of
// the one OpenDevices took from the Vol slider.
constexpr int kActiveVelocity = 120;
constexpr int kFirstTestNote = 60;
constexpr std::chrono::milliseconds kIntroInterval{250};
constexpr std::chrono::milliseconds kSoundWatchInterval{250};
// The upper limit on how long StartShowingFirst waits for a window to appear before it opens the
// devices anyway.
constexpr std::chrono::milliseconds kLongestWaitForExposure{2000};
constexpr const char* kDeviceKey = "Device";
constexpr const char* kInputKey = "MidiInput";
constexpr const char* kExternal = "External";
constexpr const char* kInternal = "Internal";
}  // namespace

// Members are built in the order the class declares them, so an object handed to another by
// reference must be declared before it if it is used during construction: the timers come before
// remembered_ and player_, piano_ before both, opener_ and the voices. The callbacks that capture
// this may name members declared later, because they run after construction. Keep this in mind
// when moving a member in the header.
Application::Application(AppServices services)
    : services_(std::move(services)),
      midi_(services_.midiBackend),
      os_(services_.platformFamily),
      roll_(store_),
      introRoll_(store_, FindFileIgnoringCase(services_.files.shipped, "Intro")),
      stepTimer_(services_.timers.MakeTimer(names::kStep)),
      tailTimer_(services_.timers.MakeTimer(names::kTail)),
      tempoResumeTimer_(services_.timers.MakeTimer(names::kTempoResume)),
      introTimer_(services_.timers.MakeTimer(names::kIntro)),
      motionTimer_(services_.timers.MakeTimer(names::kMotion)),
      exitOfferTimer_(services_.timers.MakeTimer(names::kExitOffer)),
      settingsSaveTimer_(services_.timers.MakeTimer(names::kSettingsSave)),
      metronomeTimer_(services_.timers.MakeTimer(names::kMetronome)),
      remembered_(RememberedSettingsParts{.store = store_,
                                          .file = services_.settingsFile,
                                          .tell =
                                              [this](const std::string& line) {
                                                  // The console callback is optional; without one the
                                                  // line is dropped.
                                                  if (services_.tellConsole) {
                                                      services_.tellConsole(line);
                                                  }
                                              },
                                          .clock = services_.clock,
                                          .saveTimer = *settingsSaveTimer_}),
      keySet_(state_, roll_),
      player_(SongPlayerParts{roll_, state_, midi_, services_.tone, services_.clock,
                              piano_.lyrics(), piano_.keys(), piano_, keySet_, os_,
                              [] { QCoreApplication::processEvents(); }},
              SongPlayerTimers{*stepTimer_, *tailTimer_, *tempoResumeTimer_}),
      songs_(services_.files.songFolder),
      opener_(SongOpenerParts{
          .roll = roll_,
          .state = state_,
          .player = player_,
          .lyrics = piano_.lyrics(),
          .songs = songs_,
          .chooseRoll =
              [this] {
                  // Made now, so the dialog can offer it; a failure is told when a song needs it.
                  songs_.Make();
                  std::string chosen = services_.chooseRoll(OpenFolder());
                  // An empty answer means no roll was chosen, and the remembered folder stays as
                  // it was. Otherwise the folder of the chosen file is kept for the next dialog:
                  // /songs/mine/a.rvx gives /songs/mine.
                  if (!chosen.empty()) {
                      openFolder_ = std::filesystem::path(chosen).parent_path();
                      remembered_.Changed();
                  }
                  return chosen;
              },
          .tell = [this](const std::string& text) { services_.dialogs.ShowMessage(text); }}),
      pianoVoice_(midi_, services_.tone, state_, piano_.keys()),
      mouseVoice_(midi_, services_.tone, state_, piano_.keys()),
      mouseKeys_(mouseVoice_),
      tempo_(state_, player_),
      settings_(SettingsWindowParts{midi_, services_.tone, state_, tempo_, services_.dialogs}),
      output_(OutputSelectionParts{midi_, services_.midiBackend, services_.tone, state_, player_,
                                   os_, settings_, settings_, services_.dialogs,
                                   services_.startSoundSettings}),
      inputVoice_(midi_, services_.tone, state_, piano_.keys()),
      inputKeyboard_(inputVoice_),
      inputHandOver_(inputKeyboard_),
      input_(InputSelectionParts{.ports = services_.midiInput,
                                 .menu = settings_,
                                 .receiver = [this] { return inputHandOver_.Receiver(); },
                                 .closed = [this] { inputHandOver_.Closed(); }}),
      keyMap_(store_, KeyMapPlace{.folder = services_.files.keyMapFolder,
                                  .defaultFolder = services_.files.shipped,
                                  .readOnly = services_.files.keyMapReadOnly}),
      pianoInstrument_(keyMap_, heldKeys_, pianoVoice_),
      pianoKeyPreview_(new KeyPreview(piano_, pianoInstrument_)),
      keyMapWindow_(KeyMapWindowParts{keyMap_, heldKeys_, midi_, services_.tone, state_,
                                      services_.files.shipped}),
      intro_(introRoll_, state_, midi_, [] { QCoreApplication::processEvents(); }),
      introTicker_(services_.clock, *introTimer_),
      info_([this] {
          // The folders are read when the callback runs, not at construction, so the list reflects
          // the songs there at that moment. The shipped songs are passed first.
          const std::filesystem::path folders[] = {services_.files.shippedSongs,
                                                   services_.files.songFolder};
          return ListSongLibrary(folders);
      }),
      opening_(OpeningWindowParts{introFx_, services_.clock, *motionTimer_}),
      ad_(AdWindowParts{services_.clock, *exitOfferTimer_, [this] { EndNow(); }}),
      metronome_(MetronomeParts{midi_, services_.tone, state_, services_.clock, *metronomeTimer_}),
      madePlayback_(opener_, player_),
      songMaking_(SongMakingParts{metronome_, madePlayback_, songs_, services_.clock}) {
    // Wiring starts here, once each member exists, so a connected slot finds every object it
    // reaches. RememberValues has to be done before OpenDevices, which gives the registered values
    // back.
    WirePiano();
    WireSettings();
    WireOpening();
    WireExitWindows();
    WireSongMaker();
    WatchSound();
    TrackActiveWindow();
    RememberValues();
}

Application::~Application() {
    // The port's thread ends before what it hands notes to goes.
    input_.Close();
    // Stopped before the members go: IntroTick reaches opening_ and the player's song-end handler
    // reaches songMaking_, and both are declared after the ticker and the player, so they are
    // destroyed first.
    introTicker_.Stop();
    player_.Halt();
    metronome_.Stop();
}

bool Application::Start() {
    ShowStartScreen();
    return OpenDevices();
}

// Two routes lead to OpenDevices, the first exposure and a timer of 2000 ms. Whichever comes first
// does the work; the other finds devicesOpened_ set and returns. With piano_ as context object, a
// pending call is dropped if that window is gone.
void Application::StartShowingFirst() {
    ShowStartScreen();
    // From the event loop once the window is painted, so that it shows before the devices
    // take their time; whatever the user does meanwhile meets a closed device, which sends
    // nothing.
    QObject::connect(&exposure_, &FirstExposure::happened, &exposure_,
                     [this] { QTimer::singleShot(0, &piano_, [this] { OpenDevices(); }); });
    // Installed on the application object, the filter sees the events of all its windows. The
    // connection above is made first, so the signal cannot be missed.
    qApp->installEventFilter(&exposure_);
    // A desktop that never shows the window still gets its sound.
    QTimer::singleShot(kLongestWaitForExposure, &piano_, [this] { OpenDevices(); });
}

// Loading or forgetting comes before the devices are opened, because StartDeviceItem asks
// remembered_ which output to select. Giving the values back waits for OpenDevices.
void Application::ShowStartScreen() {
    if (services_.resetSettings) {
        remembered_.Forget();
    } else {
        remembered_.Load();
    }
    opening_.show();
}

bool Application::OpenDevices() {
    // The flag is set on entry, not at the end: selecting a device may put up a question whose
    // event loop lets the other start-up route call in here again. That second call returns at
    // once and opens nothing twice.
    if (std::exchange(devicesOpened_, true)) {
        return !ended_;
    }
    // A termination signal may have ended the program while the opening was still waiting in the
    // event loop.
    if (ended_) {
        return false;
    }
    // The ports are asked for only when they are needed; asking takes a while.
    output_.ListMapperOnly();
    // StartDeviceItem may extend the list with the real ports to find the remembered one, so the
    // item it returns belongs to the list as it stands after that call.
    output_.SelectDevice(StartDeviceItem());
    // The program can end while a question about the device waits for its answer. The start values
    // and the intro are then skipped, and the caller learns of it from the result.
    if (ended_) {
        return false;
    }
    midi_.SetMidiChannel(0);
    midi_.SetTestBaseNote(kFirstTestNote);
    // A start value taken from the slider; activating the main window or the start screen later
    // replaces it with kActiveVelocity.
    midi_.SetNoteVelocity(settings_.volValue());
    settings_.SelectFirstInstrument();
    settings_.ResendInstrument();
    // After the start values, as the user's own changes would come: what was remembered wins.
    remembered_.Restore();
    ShowSynthLatency();
    // Not when a song named at the start has already taken the user to the main window, nor
    // over a Song Maker asked for at the start, whose recording it would play into.
    const bool makingSong = songMaker_ && songMaker_->isVisible();
    // The mode is read after Restore, since a remembered internal speaker may have been switched
    // on there. The intro is played through midi_, so it is not started in speaker mode.
    if (!state_.pcSpeakerMode && opening_.isVisible() && !makingSong) {
        introTicker_.Start(kIntroInterval, [this] { IntroTick(); });
    }
    // A question about the device, answered over the start screen, leaves that screen in front
    // of a Song Maker asked for at the start.
    if (makingSong) {
        ShowSongMaker();
    }
    ReturnFreedMemory();
    return true;
}

// Three cases are told apart: a program on its way out just shows itself, a waiting modal dialog
// postpones the song, and otherwise the song opens at once in the main window.
void Application::OpenSong(const std::filesystem::path& song) {
    if (ended_ || ad_.isVisible()) {
        BringToFront();
        return;
    }
    if (QWidget* waiting = QApplication::activeModalWidget()) {
        // The question or dialog is answered first; the latest song named meanwhile opens then.
        BringToFront();
        // One connection per waiting dialog is enough. If a.rvx and then b.rvx are named during
        // the same question, the second finds pendingSong_ filled, replaces it and adds no
        // connection, so b.rvx alone opens.
        if (!pendingSong_) {
            QObject::connect(waiting, &QObject::destroyed, &piano_, [this] {
                // The zero timer moves the opening out of the dialog's destructor and into the
                // event loop. OpenSong then checks everything again, so a further dialog makes the
                // song wait once more.
                QTimer::singleShot(0, &piano_, [this] {
                    // Emptying pendingSong_ before the call lets OpenSong store the song and
                    // connect afresh if it has to wait again.
                    if (auto song = std::exchange(pendingSong_, std::nullopt)) {
                        OpenSong(*song);
                    }
                });
            });
        }
        pendingSong_ = song;
        return;
    }
    if (opening_.isVisible()) {
        opening_.StartClicked();
    }
    // Without this, BringToFront would prefer the window last worked in, for instance the settings
    // window, over the main window where the song opens.
    lastActive_ = &piano_;
    BringToFront();
    opener_.OpenNamed(song);
}

void Application::ShowSongMaker() {
    // Made when first asked for: the start does not wait for a window it seldom needs.
    if (!songMaker_) {
        // The window is kept once made, so closing it and asking again shows the same object, and
        // the key preview below is added a single time.
        songMaker_ = std::make_unique<SongMakerWindow>(songMaking_, services_.dialogs);
        // The computer keys play in the Song Maker while a pass takes them, and type otherwise.
        new KeyPreview(*songMaker_, pianoInstrument_, [this] { return songMaking_.TakesNotes(); });
    }
    // The start screen's tune would sound through what the user plays and records.
    introTicker_.Stop();
    // Clears the minimized bit alone, so a maximized window comes back maximized.
    songMaker_->setWindowState(songMaker_->windowState() & ~Qt::WindowMinimized);
    ShowInFront(*songMaker_);
    ActivateForUser(*songMaker_);
}

// A modal dialog goes first, because the windows behind it take no input. After that the first
// visible one wins, in the order last active, exit offer, main window, start screen.
void Application::BringToFront() {
    QWidget* front = QApplication::activeModalWidget();
    for (QWidget* window : {lastActive_.data(), static_cast<QWidget*>(&ad_),
                            static_cast<QWidget*>(&piano_), static_cast<QWidget*>(&opening_)}) {
        if (front == nullptr && window != nullptr && window->isVisible()) {
            front = window;
        }
    }
    // With no window visible there is nothing to raise, and the call does nothing.
    if (front == nullptr) {
        return;
    }
    front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    ShowInFront(*front);
    ActivateForUser(*front);
}

void Application::TrackActiveWindow() {
    // Tied to a window of the program, so the tracking ends with it.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &piano_, [this](QWindow* focused) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The focused window is null when the focus leaves the program, and lastActive_ then
            // keeps its value. Without the null test, a top-level widget that has no native window
            // yet would match, as its handle is null too.
            if (focused != nullptr && window->windowHandle() == focused) {
                lastActive_ = window;
            }
        }
    });
}

// Each entry pairs a key with a function that reads the current value and one that gives a
// remembered value back. The entries are restored in the order they are added, so moving one
// changes what is already in place when the next is applied.
void Application::RememberValues() {
    SoundControls* controls = &settings_.soundControls();
    const auto slider = [this, controls](const char* key, Slider which) {
        remembered_.Add(RememberNumber(
            key, 0, kSliderMax, [controls, which] { return controls->sliderValue(which); },
            [controls, which](int value) { controls->MoveSlider(which, value); }));
    };
    // The device is opened by the start itself, before the start values are set.
    remembered_.Add({.key = kDeviceKey,
                     .current = [this] { return output_.selectedCaption(); },
                     .restore = {}});
    remembered_.Add({.key = "Speaker",
                     .current = [this] { return state_.pcSpeakerMode ? kInternal : kExternal; },
                     .restore =
                         [this](std::string_view text) {
                             // Only the speaker family has a speaker; a failed open that left the
                             // program on the speaker is not undone.
                             if (text == kInternal && !state_.pcSpeakerMode &&
                                 os_.WindowsPlatform() == OsVersion::kSpeakerFamily) {
                                 output_.SwitchToSpeaker();
                             }
                             // False just for a text that is neither of the two words. A known
                             // word counts as valid even when nothing had to be switched.
                             return text == kInternal || text == kExternal;
                         }});
    // A keyboard not plugged in this time is told as the output device is, and stays remembered.
    remembered_.Add({.key = kInputKey,
                     .current = [this] { return input_.selectedCaption(); },
                     .restore =
                         [this](std::string_view text) {
                             if (!input_.Reopen(text)) {
                                 remembered_.NotUsed(kInputKey, "not connected now");
                             }
                             return true;
                         }});
    // The value is an index into kInstrumentNames, so its highest value is the size less one. With
    // no instrument selected, 0 is remembered, the first name.
    remembered_.Add(RememberNumber(
        "Instrument", 0, static_cast<int>(kInstrumentNames.size()) - 1,
        [controls] { return controls->selectedInstrument().value_or(0); },
        [controls](int index) { controls->SelectInstrument(index); }));
    slider("Vol", Slider::Vol);
    slider("Mod", Slider::Mod);
    slider("Pitch", Slider::Pitch);
    slider("Rev", Slider::Rev);
    slider("Cho", Slider::Cho);
    // The one slider here whose key differs from its name in Slider.
    slider("MasterVolume", Slider::Synth);
    // The bounds are those of a signed 16-bit number, -32768 to 32767. The value goes straight
    // into state_, without passing through tempo_.
    remembered_.Add(RememberNumber(
        "TempoOffset", std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max(), [this] { return state_.tempoOffset; },
        [this](int offset) { state_.tempoOffset = offset; }));
    remembered_.Add({.key = "OpenFolder",
                     .current = [this] { return openFolder_.string(); },
                     .restore =
                         [this](std::string_view text) {
                             const std::filesystem::path folder(text);
                             // A relative path would mean another folder whenever the program is
                             // started from elsewhere, so it is refused; so is an empty text,
                             // which is what current gives before a roll was chosen. An absolute
                             // folder that no longer exists is taken, as OpenFolder checks for it
                             // at each use.
                             if (!folder.is_absolute()) {
                                 return false;
                             }
                             openFolder_ = folder;
                             return true;
                         }});
    remembered_.Add(RememberNumber(
        "TestRange", 0, kHighestTestBaseNote, [this] { return midi_.testBaseNote(); },
        [this](int note) { midi_.SetTestBaseNote(note); }));
}

int Application::StartDeviceItem() {
    const auto caption = remembered_.Remembered(kDeviceKey);
    // Item 0 is the built-in synthesizer, which is in the list from the start. Returning here
    // spares the slow listing of the ports for a user who has no other device remembered.
    if (!caption || *caption == OutputSelection::kMapperCaption) {
        return 0;
    }
    output_.ListPortsOnce();
    // The device is looked up by caption because item numbers can shift between runs as ports come
    // and go.
    if (const auto item = output_.ItemOf(*caption)) {
        return *item;
    }
    remembered_.NotUsed(kDeviceKey, "not connected now; the built-in synthesizer is used");
    return 0;
}

// The error_code form makes a folder that cannot be examined count as absent instead of throwing.
// openFolder_ itself is left alone, so a folder on a drive that is away for now is used again when
// it is back.
std::filesystem::path Application::OpenFolder() const {
    std::error_code error;
    if (!openFolder_.empty() && std::filesystem::is_directory(openFolder_, error)) {
        return openFolder_;
    }
    return services_.files.shippedSongs;
}

// A missing callback or a latency of zero leaves the tooltip as it is. Otherwise one decimal is
// shown: 12.34 reads as 12.3 ms. It is called again when the Devices menu opens and after a device
// is chosen.
void Application::ShowSynthLatency() {
    const double latency = services_.synthLatencyMs ? services_.synthLatencyMs() : 0.0;
    if (latency > 0.0) {
        settings_.SetDeviceToolTip(0,
                                   QStringLiteral("Built-in synthesizer: %1 ms from key to sound")
                                       .arg(latency, 0, 'f', 1));
    }
}

void Application::WatchSound() {
    // Without the callback the timer is not started, so nothing polls.
    if (!services_.synthSoundLost) {
        return;
    }
    QObject::connect(&soundWatch_, &QTimer::timeout,
                     [this] { soundLossNotice_.Update(services_.synthSoundLost()); });
    soundWatch_.start(kSoundWatchInterval);
}

void Application::EndNow(int exitCode) {
    // The first call settles the exit code. After signal 15 has set 143, a later end from the exit
    // offer with its default 0 changes nothing.
    if (ended_) {
        return;
    }
    ended_ = true;
    exitCode_ = exitCode;
    remembered_.Save();
    // No window timer fires again: the cursor trail would write its file anew.
    player_.Halt();
    metronome_.Stop();
    introTicker_.Stop();
    motionTimer_->Cancel();
    exitOfferTimer_->Cancel();
    soundWatch_.stop();
    // This has no effect while the event loop is not yet running, which is why ended_ and
    // exitCode_ are kept as well for whoever started the program.
    QCoreApplication::exit(exitCode);
}

// The connection has no context object, so this Application must exist for as long as endSignals
// can emit.
void Application::EndOn(TerminationSignals& endSignals) {
    QObject::connect(&endSignals, &TerminationSignals::arrived,
                     [this](int signalNumber) { EndOnSignal(signalNumber); });
}

// A signal asks the program to end now, so the exit offer is not shown; the tone stops on every
// platform, since the handler may have found one sounding.
void Application::EndOnSignal(int signalNumber) {
    // The ticker stops before ReleaseForExit closes the port, so no intro step meets a closed one.
    // The exit code follows the shell convention: signal 15 gives 128 + 15 = 143.
    introTicker_.Stop();
    ReleaseForExit(true);
    EndNow(128 + signalNumber);
}

void Application::WirePiano() {
    QObject::connect(&piano_, &PianoWindow::openClicked, [this] { opener_.OpenClicked(); });
    QObject::connect(&piano_, &PianoWindow::playClicked, [this] { player_.PlayClicked(); });
    QObject::connect(&piano_, &PianoWindow::melodyClicked, [this] { player_.MelodyClicked(); });
    QObject::connect(&piano_, &PianoWindow::pauseClicked, [this] { player_.PauseClicked(); });
    QObject::connect(&piano_, &PianoWindow::resetClicked, [this] { player_.ResetClicked(); });
    QObject::connect(&piano_, &PianoWindow::midiClicked, [this] {
        KeepInFrontOf(settings_, piano_);
        settings_.ShowWithFocusOnClose();
    });
    QObject::connect(&piano_, &PianoWindow::exitClicked, [this] { ExitFromPiano(); });
    // Mouse presses go through mouseKeys_ and its own voice, while computer keys reach pianoVoice_
    // by way of the key preview. That separation lets a song being made tell the two apart.
    QObject::connect(&piano_, &PianoWindow::keyPressed, [this](int key) { mouseKeys_.Press(key); });
    QObject::connect(&piano_, &PianoWindow::keyReleased,
                     [this](int key) { mouseKeys_.Release(key); });
    QObject::connect(&piano_, &PianoWindow::activated,
                     [this] { midi_.SetNoteVelocity(kActiveVelocity); });
}

void Application::WireSettings() {
    // The output ports are asked for when the menu first needs them, not at every start, because
    // asking takes a while.
    QObject::connect(&settings_, &SettingsWindow::devicesMenuOpening, [this] {
        output_.ListPortsOnce();
        ShowSynthLatency();
    });
    QObject::connect(&settings_, &SettingsWindow::deviceChosen, [this](int item) {
        output_.SelectDevice(item);
        ShowSynthLatency();
        // Reported after the selection, so that a save prompted by it reads the new caption.
        remembered_.Changed();
    });
    // Unlike the outputs, the input ports are listed at each opening of the menu.
    QObject::connect(&settings_, &SettingsWindow::inputsMenuOpening, [this] { input_.List(); });
    QObject::connect(&settings_, &SettingsWindow::inputChosen, [this](int item) {
        input_.Choose(item);
        remembered_.Changed();
    });
    QObject::connect(&settings_, &SettingsWindow::externalSpeakersChosen, [this] {
        output_.SwitchToMidi();
        remembered_.Changed();
    });
    QObject::connect(&settings_, &SettingsWindow::internalSpeakerChosen, [this] {
        output_.SwitchToSpeaker();
        remembered_.Changed();
    });
    QObject::connect(&settings_, &SettingsWindow::settingChanged,
                     [this] { remembered_.Changed(); });
    QObject::connect(&settings_, &SettingsWindow::volumeControlRequested, [this] {
        if (!services_.startVolumeControl()) {
            services_.dialogs.ShowMessage("No volume control program was found on this system.");
        }
    });
    QObject::connect(&settings_, &SettingsWindow::soundSettingsRequested, [this] {
        if (!services_.startSoundSettings()) {
            services_.dialogs.ShowMessage("No sound settings program was found on this system.");
        }
    });
    QObject::connect(&settings_, &SettingsWindow::keyMapRequested, [this] {
        KeepInFrontOf(keyMapWindow_, settings_);
        keyMapWindow_.ShowEditor();
    });
    QObject::connect(&keyMapWindow_, &KeyMapWindow::openTextFile, [this](const QString& path) {
        if (!services_.openTextFile(path.toStdString())) {
            services_.dialogs.ShowMessage(
                "No program to show text files was found on this system.");
        }
    });
    QObject::connect(&settings_, &SettingsWindow::infoWindowRequested,
                     [this](SettingsWindow::InfoWindow window) {
                         // The table is indexed by the enumerator's value, so its order must match
                         // SettingsWindow::InfoWindow: 0 leads to Help and 3 to the order form. A
                         // new enumerator needs its entry here.
                         static constexpr InfoPage kPages[] = {InfoPage::Help, InfoPage::Trouble,
                                                               InfoPage::MoreSongs,
                                                               InfoPage::OrderForm};
                         info_.Show(kPages[static_cast<int>(window)], settings_);
                     });
    QObject::connect(&settings_, &SettingsWindow::songMakerRequested, [this] { ShowSongMaker(); });
    QObject::connect(&settings_, &SettingsWindow::keySetRequested, [this] {
        KeepInFrontOf(keySet_, settings_);
        ShowInFront(keySet_);
    });
}

void Application::WireSongMaker() {
    // Every note played by hand reaches the song being made, which keeps those of a pass.
    const auto listen = [this](NoteVoice& voice, NoteSource source) {
        // The source is captured by value for each voice, so the same note held on two keyboards
        // starts and ends separately. The velocity is read at the moment of the press, not when
        // the listener is set up.
        voice.Listen(NoteListener{
            .started =
                [this, source](int note) { songMaking_.Press(note, midi_.noteVelocity(), source); },
            .ended = [this, source](int note) { songMaking_.Release(note, source); }});
    };
    listen(pianoVoice_, NoteSource::ComputerKeys);
    listen(mouseVoice_, NoteSource::ScreenKeys);
    listen(inputVoice_, NoteSource::MidiInput);
    player_.SetSongEndHandler([this] { songMaking_.SongEnded(); });
}

void Application::WireOpening() {
    QObject::connect(&opening_, &OpeningWindow::activated,
                     [this] { midi_.SetNoteVelocity(kActiveVelocity); });
    QObject::connect(&opening_, &OpeningWindow::startClicked, [this] { ShowPiano(); });
    QObject::connect(&opening_, &OpeningWindow::helpClicked,
                     [this] { info_.Show(InfoPage::Help, opening_); });
    QObject::connect(&opening_, &OpeningWindow::moreSongsClicked,
                     [this] { info_.Show(InfoPage::MoreSongs, opening_); });
    QObject::connect(&opening_, &OpeningWindow::orderFormClicked,
                     [this] { info_.Show(InfoPage::OrderForm, opening_); });
    QObject::connect(&opening_, &OpeningWindow::closing, [this] {
        // Closed before its devices opened: the program is on its way out, they stay closed.
        devicesOpened_ = true;
        remembered_.Save();
        // The intro plays through midi_, so its ticker stops before the port is closed.
        introTicker_.Stop();
        midi_.CloseMidiPort();
    });
    // Closing the start screen does not end the program yet: the exit offer follows, and its
    // callback leads to EndNow.
    QObject::connect(&opening_, &OpeningWindow::closed, [this] { ad_.show(); });
}

// Called every 250 ms while the ticker runs. intro_ keeps the count and decides when the pointer
// is due to change; opening_ just carries that out. The pointer comes before the tune's step in
// each tick.
void Application::IntroTick() {
    if (intro_.CountPointerTick(opening_.animationRunning())) {
        opening_.AlternatePointer();
    }
    intro_.Tick();
}

void Application::WireExitWindows() {
    QObject::connect(&ad_, &AdWindow::orderFormRequested,
                     [this] { info_.Show(InfoPage::OrderForm, ad_); });
    QObject::connect(&ad_, &AdWindow::moreSongsRequested,
                     [this] { info_.Show(InfoPage::MoreSongs, ad_); });
}

void Application::ShowPiano() {
    introTicker_.Stop();
    piano_.show();
    piano_.activateWindow();
    // On the speaker family a tone may still sound from the start screen, so it is stopped as the
    // main window takes over.
    if (os_.WindowsPlatform() == OsVersion::kSpeakerFamily) {
        services_.tone.StopTone();
    }
}

void Application::ExitFromPiano() {
    // The Song Maker asks before a song not saved is let go; No keeps the program as it was.
    if (songMaker_ && songMaker_->isVisible() && !songMaker_->close()) {
        return;
    }
    // The sound ends and the settings are saved before the exit offer shows, so whatever the user
    // does there, nothing plays on. While the offer is visible, OpenSong opens no more songs.
    ReleaseForExit(os_.WindowsPlatform() == OsVersion::kSpeakerFamily);
    piano_.hide();
    ad_.show();
}

// The player and the metronome send through midi_, so both stop before the port closes. It can run
// twice, as when a signal arrives while the exit offer is showing, so each step must bear
// repeating.
void Application::ReleaseForExit(bool stopTone) {
    remembered_.Save();
    player_.Halt();
    metronome_.Stop();
    if (stopTone) {
        services_.tone.StopTone();
    }
    midi_.CloseMidiPort();
    introFx_.DeleteIntroCursorFile();
}

}  // namespace rollavox
