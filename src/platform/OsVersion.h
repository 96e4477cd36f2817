#pragma once

namespace rollavox {

// The platform family the program's rules are written for: 1 where the speaker tone can be
// used, 2 where it cannot, 3 for anything else. Probed once at start-up; tests set it.
class OsVersion {
  public:
    static constexpr int kSpeakerFamily = 1;
    static constexpr int kNoSpeakerFamily = 2;
    static constexpr int kOtherFamily = 3;

    explicit OsVersion(int family = kNoSpeakerFamily) : family_(family) {}
    int WindowsPlatform() const { return family_; }
    void SetFamily(int family) { family_ = family; }

  private:
    int family_;
};

}  // namespace rollavox
