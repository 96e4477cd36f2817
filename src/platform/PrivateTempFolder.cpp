#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace rollavox {
namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

bool OwnedByUs(const QFileInfo& info) {
#ifdef Q_OS_UNIX
    return info.ownerId() == ::geteuid();
#else
    // Elsewhere the temporary folder is the user's own already.
    return true;
#endif
}

QString UserTag() {
#ifdef Q_OS_UNIX
    return QString::number(::geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

}  // namespace

std::optional<QString> MakePrivateFolder(const QString& base, const QString& name) {
    // Qt names a temporary folder that does not exist as "", which would put ours in the
    // current folder; a relative runtime folder is as unsafe.
    if (!QDir::isAbsolutePath(base)) {
        return std::nullopt;
    }
    const QString path = QDir(base).filePath(name);
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkdir(path, kOwnerOnly);
        info.refresh();
    }
    if (info.isSymLink() || !info.isDir() || !OwnedByUs(info)) {
        return std::nullopt;
    }
    if (info.permissions().testAnyFlags(kOthers)) {
        QFile::setPermissions(path, kOwnerOnly);
        info.refresh();
    }
    if (info.permissions().testAnyFlags(kOthers)) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> PrivateTempFolder() {
    // Read directly: asking Qt for a runtime folder that is not set warns on every call.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (auto folder = MakePrivateFolder(runtime, QStringLiteral("rollavox"))) {
            return folder;
        }
    }
    return MakePrivateFolder(QDir::tempPath(), QStringLiteral("rollavox-") + UserTag());
}

}  // namespace rollavox
