#include "windows/IntroFx.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <span>
#include <utility>

#include "platform/FileExists.h"
#include "platform/PrivateTempFolder.h"
#include "windows/AnimatedCursor.h"
#include "windows/CursorMovie.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void RegisterCursor() {
    Q_INIT_RESOURCE(cursor);
}

namespace rollavox {
namespace {

const QString kCursorFileName = QStringLiteral("Piano.ani");

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace

QByteArray IntroFx::ShippedCursorBytes() {
    RegisterCursor();
    QFile file(QStringLiteral(":/cursor/Piano.ani"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

IntroFx::IntroFx(QByteArray cursorBytes, FolderFinder findFolder)
    : cursorBytes_(std::move(cursorBytes)),
      findFolder_(findFolder ? std::move(findFolder) : FolderFinder(PrivateTempFolder)) {}

IntroFx::~IntroFx() = default;

std::optional<QString> IntroFx::cursorFilePath() const {
    if (!tempPath_) {
        return std::nullopt;
    }
    return QDir(*tempPath_).filePath(kCursorFileName);
}

std::optional<QString> IntroFx::WriteIntroCursorFile() {
    // Looked for once: the folder does not move while the program runs.
    if (!tempPath_) {
        tempPath_ = findFolder_();
    }
    std::optional<QString> path = cursorFilePath();
    if (!path) {
        return std::nullopt;
    }
    // Written whole under a temporary name and renamed, so a reader never sees half a cursor.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(cursorBytes_) != cursorBytes_.size() ||
        !file.commit()) {
        return std::nullopt;
    }
    return path;
}

bool IntroFx::ShowIntroCursorAt(const QString& path, QWidget& parent, int x, int y) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) {
        return false;
    }
    // The same file as last time plays the same frames: the trail shares one set of pictures.
    if (!introCursor_ || *bytes != introBytes_) {
        const std::optional<AnimatedCursor> cursor = ReadAnimatedCursor(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()), bytes->size()));
        if (!cursor || cursor->steps.empty()) {
            return false;
        }
        introCursor_ = MakeCursorMovie(*cursor);
        introBytes_ = *bytes;
    }
    introLayer_ = &CursorMovieLayer::Of(parent);
    introWindow_ = introLayer_->Add(introCursor_, QPoint(x, y));
    return true;
}

bool IntroFx::DestroyIntroCursor() {
    if (!introCursor_) {
        return false;
    }
    introCursor_.reset();
    return true;
}

bool IntroFx::DestroyIntroWindow() {
    const std::optional<int> last = std::exchange(introWindow_, std::nullopt);
    return last && !introLayer_.isNull() && introLayer_->Remove(*last);
}

void IntroFx::DeleteIntroCursorFile() {
    std::optional<QString> path = cursorFilePath();
    if (path && FileExists(path->toStdString())) {
        QFile::remove(*path);
    }
}

}  // namespace rollavox
