#pragma once

#include <cstddef>
#include <vector>

namespace rollavox {

// The shift each numbered key of the step on show was lit with, so the keys that go dark are
// the ones that were lit, even when the shift changed while the step was being played. Keys the
// step did not light itself count with the shift in force when the step began.
class LitKeyShifts {
  public:
    void BeginStep(int shift) {
        stepShift_ = shift;
        byKey_.clear();
    }

    // Numbered keys start at 1; anything else is never darkened by number.
    void KeyLit(int key, int shift) {
        if (key < 1) {
            return;
        }
        const auto index = static_cast<std::size_t>(key - 1);
        if (index >= byKey_.size()) {
            byKey_.resize(index + 1, stepShift_);
        }
        byKey_[index] = shift;
    }

    int ShiftOf(int key) const {
        const auto index = static_cast<std::size_t>(key - 1);
        return key >= 1 && index < byKey_.size() ? byKey_[index] : stepShift_;
    }

  private:
    int stepShift_ = 0;
    std::vector<int> byKey_;  // by key number - 1
};

}  // namespace rollavox
