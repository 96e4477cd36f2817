#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace rollavox {

// The platform family the program's rules are written for: 1 where the speaker tone can be
// used, 2 where it cannot, 3 for anything else. Probed once, when first asked (finding out
// may open a sound card, which the start screen does not wait for); tests set it.
class OsVersion {
  public:
    static constexpr int kSpeakerFamily = 1;
    static constexpr int kNoSpeakerFamily = 2;
    static constexpr int kOtherFamily = 3;

    explicit OsVersion(int family = kNoSpeakerFamily) : family_(family) {}
    explicit OsVersion(std::function<int()> probe) : probe_(std::move(probe)) {}
    int WindowsPlatform() const {
        if (!family_) {
            family_ = probe_();
        }
        return *family_;
    }
    void SetFamily(int family) { family_ = family; }

  private:
    std::function<int()> probe_;
    mutable std::optional<int> family_;
};

}  // namespace rollavox
