#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/MidiInput.h"

namespace rollavox {

// The Devices menu's "MIDI Input" items, as the input choice sets them.
class InputMenuView {
  public:
    virtual ~InputMenuView() = default;
    // Item 0 is "None"; item k >= 1 is the input port k - 1.
    virtual void SetInputItems(const std::vector<std::string>& captions) = 0;
    // That item checked, every other one not.
    virtual void SetInputChecked(int item) = 0;
};

struct InputSelectionParts {
    // None: the machine has no input ports at all, and the menu holds "None" alone.
    MidiInputPorts* ports;
    InputMenuView& menu;
    // A fresh receiver of the notes for each port opened, called on the port's thread.
    std::function<MidiInputPorts::Deliver()> receiver;
    // The open port has closed: whatever it held is let go.
    std::function<void()> closed;
};

// Which MIDI input port plays the program, if any: at most one, chosen in the Devices menu or
// reopened at the start by the name it was remembered under.
class InputSelection {
  public:
    static constexpr std::string_view kNoneCaption = "None";

    explicit InputSelection(InputSelectionParts parts);

    // Asks the ports afresh for the menu, the open one checked.
    void List();
    // An item of the menu last listed; a port that has gone since leaves "None" checked.
    void Choose(int item);
    // The port listed under that caption opens; false, with none open, when it is not there.
    bool Reopen(std::string_view caption);
    void Close();

    // The open port's name, or "None".
    std::string selectedCaption() const;

  private:
    bool Open(const std::string& name);
    void ShowChecked();

    InputSelectionParts parts_;
    std::vector<std::string> listed_;
    std::string open_;  // empty: none
};

}  // namespace rollavox
