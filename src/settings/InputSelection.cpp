/*
 * Keeps at most one MIDI input port open and the menu's check mark in step with it. The captions
 * last listed turn a chosen menu item into a port name. An open begins by closing the port before
 * it, so the closed callback runs before another port can deliver.
 */
#include "settings/InputSelection.h"

#include <algorithm>
#include <utility>

namespace rollavox {

InputSelection::InputSelection(InputSelectionParts parts) : parts_(std::move(parts)) {
    parts_.menu.SetInputItems({std::string(kNoneCaption)});
    parts_.menu.SetInputChecked(0);
}

void InputSelection::List() {
    listed_ = parts_.ports != nullptr ? parts_.ports->Names() : std::vector<std::string>{};
    std::vector<std::string> captions{std::string(kNoneCaption)};
    captions.insert(captions.end(), listed_.begin(), listed_.end());
    parts_.menu.SetInputItems(captions);
    ShowChecked();
}

void InputSelection::Choose(int item) {
    // With three ports listed, item 2 opens listed_[1], while item 0 or item 4 closes.
    if (item <= 0 || item > static_cast<int>(listed_.size())) {
        Close();
    } else {
        Open(listed_[item - 1]);
    }
    ShowChecked();
}

bool InputSelection::Reopen(std::string_view caption) {
    if (caption == kNoneCaption) {
        Close();
        return true;
    }
    return Open(std::string(caption));
}

void InputSelection::Close() {
    // A name is stored only after a successful open, so past this test parts_.ports is not null.
    if (open_.empty()) {
        return;
    }
    parts_.ports->Close();
    open_.clear();
    parts_.closed();
}

std::string InputSelection::selectedCaption() const {
    return open_.empty() ? std::string(kNoneCaption) : open_;
}

bool InputSelection::Open(const std::string& name) {
    Close();
    if (parts_.ports == nullptr || !parts_.ports->Open(name, parts_.receiver())) {
        return false;
    }
    open_ = name;
    return true;
}

void InputSelection::ShowChecked() {
    const auto found = std::find(listed_.begin(), listed_.end(), open_);
    // An open port at index 1 checks item 2. A port missing from the list checks item 0.
    parts_.menu.SetInputChecked(open_.empty() || found == listed_.end()
                                    ? 0
                                    : static_cast<int>(found - listed_.begin()) + 1);
}

}  // namespace rollavox
