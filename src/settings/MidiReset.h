#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "settings/OutputSelection.h"
#include "settings/SoundControls.h"
#include "sound/MidiOut.h"

namespace rollavox {

// The items of the Reset MIDI menu, in menu order.
enum class ResetKind { GeneralMidi = 0, RolandGs = 1, YamahaXg = 2 };
inline constexpr int kResetKindCount = 3;

// The published General MIDI System On, GS Reset and XG System On messages.
std::span<const std::uint8_t> ResetMessage(ResetKind kind);

// A SysEx reset of the port, and the instrument and sliders put back to their start values.
class MidiReset {
  public:
    MidiReset(MidiOut& midi, SoundControls& controls, Dialogs& dialogs)
        : midi_(midi), controls_(controls), dialogs_(dialogs) {}

    // A failed send is shown; the controls are reset all the same.
    void Run(ResetKind kind);
    // The "Reset MIDI" button: a General MIDI reset whatever the menu used last.
    void RunResetButton();

    // The item carrying the check mark: none until the first reset.
    std::optional<ResetKind> lastReset() const { return lastReset_; }

  private:
    MidiOut& midi_;
    SoundControls& controls_;
    Dialogs& dialogs_;
    std::optional<ResetKind> lastReset_;
};

}  // namespace rollavox
