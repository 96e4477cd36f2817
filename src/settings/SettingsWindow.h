#pragma once

#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <array>
#include <vector>

#include "settings/InputSelection.h"
#include "settings/LevelBar.h"
#include "settings/MidiReset.h"
#include "settings/OutputSelection.h"
#include "settings/SettingsMenus.h"
#include "settings/SoundControls.h"
#include "settings/TempoChange.h"
#include "settings/TestKeys.h"

namespace rollavox {

struct SettingsWindowParts {
    MidiOut& midi;
    ToneOut& tone;
    PlaybackState& state;
    TempoChange& tempo;
    Dialogs& dialogs;
};

// "MIDI Settings and Song Key Selection": instrument, sliders, test keyboard, resets, tempo and
// the way to the other windows. It only hides, so its values last for the whole run. What it
// cannot do itself (other windows, outside programs, the output choice) it asks for by signal.
class SettingsWindow final : public QMainWindow,
                             public OutputMenusView,
                             public InputMenuView,
                             public ChannelControls,
                             private SoundControlsView {
    Q_OBJECT

  public:
    enum class InfoWindow { Program, Sound, MoreSongs, ContactInfo };
    Q_ENUM(InfoWindow)

    explicit SettingsWindow(SettingsWindowParts parts, QWidget* parent = nullptr);

    // Start-up: the velocity comes from the Vol slider, then the first instrument is chosen.
    int volValue() const { return controls_.sliderValue(Slider::Vol); }
    // The instrument, the sliders and the master volume (synthVolume) as the program holds them.
    SoundControls& soundControls() { return controls_; }
    // Every designed place and font size is multiplied by it: the factor of the window's screen.
    double factor() const { return factor_; }
    void SelectFirstInstrument() { controls_.SelectInstrument(0); }
    // The main window's MIDI label: shown as an ordinary window with the focus on Close.
    void ShowWithFocusOnClose();

    void SetDeviceItems(const std::vector<std::string>& captions) override;
    void SetDeviceChecked(int item, bool checked) override;
    // Shown when the pointer rests on a Devices item, e.g. the synthesizer's latency.
    void SetDeviceToolTip(int item, const QString& text);
    void SetInternalSpeakerItemVisible(bool visible) override;
    void SetSpeakerChecks(bool external, bool internal) override;
    void ShowMidiControls(bool shown) override;
    void SetInputItems(const std::vector<std::string>& captions) override;
    void SetInputChecked(int item) override;

    void ResendInstrument() override { controls_.ResendInstrument(); }
    void ResetChannelSliders() override { controls_.ResetChannelSliders(); }

  signals:
    // Before the Devices menu shows, while its items may still change.
    void devicesMenuOpening();
    void deviceChosen(int item);
    // Before the "MIDI Input" sub-menu shows, while its items may still change.
    void inputsMenuOpening();
    void inputChosen(int item);
    void externalSpeakersChosen();
    void internalSpeakerChosen();
    void volumeControlRequested();
    // The desktop's sound settings: "MIDI Settings" and "Audio Devices".
    void soundSettingsRequested();
    void keyMapRequested();
    void keySetRequested();
    void songMakerRequested();
    void infoWindowRequested(SettingsWindow::InfoWindow window);
    // The instrument, a slider, the tempo or the test range may have changed, by any path.
    void settingChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowSelectedInstrument(int index) override;
    void ShowSliderValue(Slider slider, int value) override;

    void BuildList(QWidget* client);
    void BuildSliders(QWidget* client);
    void BuildButtons(QWidget* client);
    void ConnectMenus();
    void AskTestRangeAnswer();
    void ChooseChannel(int channel);
    void ShowResetChecks();
    void ShowTempoChecks();

    SettingsWindowParts parts_;
    SoundControls controls_;
    MidiReset reset_;
    TestKeys testKeys_;
    double factor_;
    SettingsMenus menus_;
    std::vector<QAction*> deviceItems_;
    std::vector<QAction*> inputItems_;
    QListWidget* list_ = nullptr;
    std::array<LevelBar*, kSliderCount> bars_{};
    QPushButton* close_ = nullptr;
};

}  // namespace rollavox
