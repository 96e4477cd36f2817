#include "app/SingleInstance.h"

#include <QDir>

#include "platform/PrivateTempFolder.h"

namespace rollavox {

bool SingleInstance::Acquire() {
    // A lock at a known name in a shared folder could be planted by another user to keep the
    // program from starting; without a private folder the check is skipped instead.
    const auto folder = PrivateTempFolder();
    if (!folder) {
        return true;
    }
    lock_ = std::make_unique<QLockFile>(QDir(*folder).filePath(QStringLiteral("rollavox.lock")));
    // Stale only when its process is gone, however long the first copy has been running.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

}  // namespace rollavox
