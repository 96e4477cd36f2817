#pragma once

#include <QLockFile>
#include <memory>

namespace rollavox {

// Holds a lock file in the user's private folder while the program runs, so a second copy can
// tell and end at once. A lock left by a copy that died is taken over.
class SingleInstance {
  public:
    // False when another running copy holds the lock; true also when no private folder exists.
    bool Acquire();

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace rollavox
