#include "app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace rollavox {

bool SingleInstance::Acquire() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("rollavox.lock")));
    // Stale only when its process is gone, however long the first copy has been running.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

}  // namespace rollavox
