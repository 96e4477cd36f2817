/*
 * Runs the exit countdown on a repeating tick and moves to a stopped state once the user picks a
 * label or first tries to close the window. Both states finish in End, which calls the endProgram
 * callback.
 */
#include "windows/ExitOffer.h"

namespace rollavox {

ExitOffer::ExitOffer(ExitOfferParts parts)
    : parts_(std::move(parts)), endAd_(parts_.clock, parts_.endAdTimer) {}

void ExitOffer::Start() {
    endAd_.Start(kInterval, [this] { Tick(); });
}

void ExitOffer::Tick() {
    pointer_ = AlternatePointer(pointer_);
    parts_.view.ShowPointer(pointer_);
    // The count is shown before it is raised: the first tick shows 10 - 0 = 10, the tenth shows 1
    // and ends the program in the same call.
    parts_.view.ShowCaption(std::string(kCaption) + std::to_string(kTicks - exitTicks_));
    ++exitTicks_;
    if (exitTicks_ >= kTicks) {
        End();
    }
}

void ExitOffer::OrderClicked() {
    StopCounting();
    parts_.view.ShowOrderForm();
    ShowCloser();
}

void ExitOffer::SongsClicked() {
    StopCounting();
    parts_.view.ShowMoreSongs();
    ShowCloser();
}

void ExitOffer::CloserClicked() {
    End();
}

void ExitOffer::CloseRequested() {
    // Also true after either label was clicked, so the first attempt to close then ends the
    // program.
    if (closerVisible_) {
        End();
        return;
    }
    // The pointer keeps its last shape here, unlike after the two labels.
    endAd_.Stop();
    ShowCloser();
    parts_.view.ShowOrderForm();
}

void ExitOffer::StopCounting() {
    endAd_.Stop();
    pointer_ = PointerShape::Default;
    parts_.view.ShowPointer(pointer_);
}

void ExitOffer::ShowCloser() {
    closerVisible_ = true;
    parts_.view.ShowCloser();
}

void ExitOffer::End() {
    endAd_.Stop();
    parts_.endProgram();
}

}  // namespace rollavox
