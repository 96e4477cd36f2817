#pragma once

namespace rollavox {

// Where the transport stands; the labels' enabled states follow from it alone.
enum class TransportSituation {
    Idle,      // window loaded, after RESET, after the end of a song, after a cancelled OPEN
    Choosing,  // OPEN clicked, the file dialog showing
    Opened,    // a roll opened
    Playing,   // after PLAY or MELODY
    Paused,    // after PAUSE
};

// OPEN, PLAY, MELODY, PAUSE and RESET; MIDI and EXIT are always enabled.
struct TransportLabelStates {
    bool open = false;
    bool play = false;
    bool melody = false;
    bool pause = false;
    bool reset = false;
    bool operator==(const TransportLabelStates&) const = default;
};

constexpr TransportLabelStates EnabledLabels(TransportSituation situation) {
    switch (situation) {
        case TransportSituation::Idle:
            return {.open = true};
        case TransportSituation::Choosing:
            return {};
        case TransportSituation::Opened:
            return {.play = true, .melody = true, .reset = true};
        case TransportSituation::Playing:
            return {.pause = true, .reset = true};
        case TransportSituation::Paused:
            return {.play = true, .melody = true, .reset = true};
    }
    return {};
}

// The labels of the main window, as the transport sets them.
class TransportLabelsView {
  public:
    virtual ~TransportLabelsView() = default;
    virtual void ShowEnabledLabels(const TransportLabelStates& states) = 0;
};

// The transposition window's bar, which RESET sets back to 0 with the shift.
class TranspositionBar {
  public:
    virtual ~TranspositionBar() = default;
    virtual void ClearTransposition() = 0;
};

}  // namespace rollavox
