#include "app/Application.h"

#include <QCoreApplication>

#include "platform/FindFile.h"
#include "windows/LyricsBox.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {
constexpr int kActiveVelocity = 120;
constexpr int kFirstTestNote = 60;
constexpr std::chrono::milliseconds kIntroInterval{250};
constexpr std::chrono::milliseconds kSoundWatchInterval{250};
}  // namespace

Application::Application(AppServices services)
    : services_(std::move(services)),
      midi_(services_.midiBackend),
      os_(services_.platformFamily),
      roll_(store_),
      introRoll_(store_, FindFileIgnoringCase(services_.programFolder, "Intro")),
      stepTimer_(time_),
      tailTimer_(time_),
      changeTimer_(time_),
      motionTimer_(time_),
      endAdTimer_(time_),
      clock_(time_, stepTimer_),
      sequencer_(SequencerParts{roll_, state_, midi_, services_.tone, clock_, piano_.lyrics(),
                                piano_.keys(), os_, [] { QCoreApplication::processEvents(); },
                                [this] { transport_.SongFinished(); }},
                 tailTimer_),
      transport_(TransportParts{
          roll_, state_, midi_, services_.tone, clock_, piano_.lyrics(), piano_.keys(), piano_, os_,
          [this] { keySet_.ClearTransposition(); }, [this] { tempo_.CancelPendingResume(); }}),
      opener_(roll_, state_, sequencer_, transport_, piano_.lyrics(),
              [this] { return services_.chooseRoll(services_.programFolder); }),
      mouseKeys_(midi_, services_.tone, state_, piano_.keys()),
      tempo_(TempoChangeParts{state_, clock_, sequencer_, time_, changeTimer_}),
      settings_(SettingsWindowParts{midi_, services_.tone, state_, tempo_, services_.dialogs}),
      keySet_(state_, roll_),
      output_(OutputSelectionParts{midi_, services_.midiBackend, services_.tone, state_, clock_,
                                   os_, settings_, settings_, services_.dialogs,
                                   services_.startSoundSettings, [this] { EndNow(); }}),
      keyMap_(store_, services_.programFolder),
      pianoInstrument_(keyMap_, heldKeys_, midi_, services_.tone, state_, piano_.keys()),
      pianoKeyPreview_(new KeyPreview(piano_, pianoInstrument_)),
      keyMapWindow_(KeyMapWindowParts{keyMap_, heldKeys_, midi_, services_.tone, state_,
                                      services_.programFolder}),
      intro_(introRoll_, state_, midi_, [] { QCoreApplication::processEvents(); }),
      opening_(OpeningWindowParts{introFx_, time_, motionTimer_}),
      ad_(AdWindowParts{time_, endAdTimer_, [this] { EndNow(); }}) {
    clock_.SetTickHandler([this](StepMode mode) { sequencer_.Tick(mode); });
    WirePiano();
    WireSettings();
    WireOpening();
    WireExitWindows();
    WatchSound();
}

Application::~Application() {
    introTimer_.stop();
    clock_.Stop();
}

bool Application::Start() {
    output_.ListDevices();
    output_.SelectDevice(0);
    if (ended_) {
        return false;
    }
    midi_.SetMidiChannel(0);
    midi_.SetTestBaseNote(kFirstTestNote);
    midi_.SetNoteVelocity(settings_.volValue());
    settings_.SelectFirstInstrument();
    settings_.ResendInstrument();
    ShowSynthLatency();
    opening_.show();
    if (!state_.pcSpeakerMode) {
        introTimer_.start(kIntroInterval);
    }
    return true;
}

void Application::ShowSynthLatency() {
    const double latency = services_.synthLatencyMs ? services_.synthLatencyMs() : 0.0;
    if (latency > 0.0) {
        settings_.SetDeviceToolTip(0,
                                   QStringLiteral("Built-in synthesizer: %1 ms from key to sound")
                                       .arg(latency, 0, 'f', 1));
    }
}

void Application::WatchSound() {
    if (!services_.synthSoundLost) {
        return;
    }
    QObject::connect(&soundWatch_, &QTimer::timeout,
                     [this] { soundLossNotice_.Update(services_.synthSoundLost()); });
    soundWatch_.start(kSoundWatchInterval);
}

void Application::EndNow(int exitCode) {
    if (ended_) {
        return;
    }
    ended_ = true;
    exitCode_ = exitCode;
    // No window timer fires again: the cursor trail would write its file anew.
    tempo_.CancelPendingResume();
    introTimer_.stop();
    clock_.Stop();
    tailTimer_.Cancel();
    motionTimer_.Cancel();
    endAdTimer_.Cancel();
    soundWatch_.stop();
    QCoreApplication::exit(exitCode);
}

void Application::EndOn(TerminationSignals& endSignals) {
    QObject::connect(&endSignals, &TerminationSignals::arrived,
                     [this](int signalNumber) { EndOnSignal(signalNumber); });
}

// A signal asks the program to end now, so the exit offer is not shown; the tone stops on every
// platform, since the handler may have found one sounding.
void Application::EndOnSignal(int signalNumber) {
    introTimer_.stop();
    ReleaseForExit(true);
    EndNow(128 + signalNumber);
}

void Application::WirePiano() {
    QObject::connect(&piano_, &PianoWindow::openClicked, [this] { opener_.OpenClicked(); });
    QObject::connect(&piano_, &PianoWindow::playClicked, [this] { transport_.PlayClicked(); });
    QObject::connect(&piano_, &PianoWindow::melodyClicked, [this] { transport_.MelodyClicked(); });
    QObject::connect(&piano_, &PianoWindow::pauseClicked, [this] { transport_.PauseClicked(); });
    QObject::connect(&piano_, &PianoWindow::resetClicked, [this] { transport_.ResetClicked(); });
    QObject::connect(&piano_, &PianoWindow::midiClicked, [this] {
        KeepInFrontOf(settings_, piano_);
        settings_.ShowWithFocusOnClose();
    });
    QObject::connect(&piano_, &PianoWindow::exitClicked, [this] { ExitFromPiano(); });
    QObject::connect(&piano_, &PianoWindow::keyPressed, [this](int key) { mouseKeys_.Press(key); });
    QObject::connect(&piano_, &PianoWindow::keyReleased,
                     [this](int key) { mouseKeys_.Release(key); });
    QObject::connect(&piano_, &PianoWindow::activated,
                     [this] { midi_.SetNoteVelocity(kActiveVelocity); });
}

void Application::WireSettings() {
    QObject::connect(&settings_, &SettingsWindow::deviceChosen, [this](int item) {
        output_.SelectDevice(item);
        ShowSynthLatency();
    });
    QObject::connect(&settings_, &SettingsWindow::externalSpeakersChosen,
                     [this] { output_.SwitchToMidi(); });
    QObject::connect(&settings_, &SettingsWindow::internalSpeakerChosen,
                     [this] { output_.SwitchToSpeaker(); });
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
                         static constexpr InfoPage kPages[] = {InfoPage::Help, InfoPage::Trouble,
                                                               InfoPage::MoreSongs,
                                                               InfoPage::OrderForm};
                         info_.Show(kPages[static_cast<int>(window)], settings_);
                     });
    QObject::connect(&settings_, &SettingsWindow::keySetRequested, [this] {
        KeepInFrontOf(keySet_, settings_);
        ShowInFront(keySet_);
    });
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
        introTimer_.stop();
        midi_.CloseMidiPort();
    });
    QObject::connect(&opening_, &OpeningWindow::closed, [this] { ad_.show(); });
    QObject::connect(&introTimer_, &QTimer::timeout, [this] {
        if (intro_.CountPointerTick(opening_.animationRunning())) {
            opening_.AlternatePointer();
        }
        intro_.Tick();
    });
    introTimer_.setTimerType(Qt::PreciseTimer);
}

void Application::WireExitWindows() {
    QObject::connect(&ad_, &AdWindow::orderFormRequested,
                     [this] { info_.Show(InfoPage::OrderForm, ad_); });
    QObject::connect(&ad_, &AdWindow::moreSongsRequested,
                     [this] { info_.Show(InfoPage::MoreSongs, ad_); });
}

void Application::ShowPiano() {
    introTimer_.stop();
    piano_.show();
    piano_.activateWindow();
    if (os_.WindowsPlatform() == OsVersion::kSpeakerFamily) {
        services_.tone.StopTone();
    }
}

void Application::ExitFromPiano() {
    ReleaseForExit(os_.WindowsPlatform() == OsVersion::kSpeakerFamily);
    piano_.hide();
    ad_.show();
}

void Application::ReleaseForExit(bool stopTone) {
    clock_.Stop();
    tempo_.CancelPendingResume();
    if (stopTone) {
        services_.tone.StopTone();
    }
    midi_.CloseMidiPort();
    introFx_.DeleteIntroCursorFile();
}

}  // namespace rollavox
