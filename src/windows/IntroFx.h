#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace rollavox {

struct CursorMovie;
class CursorMovieLayer;

// The start screen's cursor trail: the program's animated cursor written out as a file into
// the user's private temporary folder, and cursors that play it on a window, read back from that
// file. It remembers the last cursor read and the last one put on a window.
class IntroFx {
  public:
    using FolderFinder = std::function<std::optional<QString>()>;

    // The cursor compiled into the program.
    static QByteArray ShippedCursorBytes();

    // Tests pass their own cursor bytes and folder.
    explicit IntroFx(QByteArray cursorBytes = ShippedCursorBytes(),
                     FolderFinder findFolder = nullptr);
    ~IntroFx();
    IntroFx(const IntroFx&) = delete;
    IntroFx& operator=(const IntroFx&) = delete;

    // Writes the cursor as "Piano.ani" into the private temporary folder; its path, or nothing
    // when there is no such folder or the file cannot be written.
    std::optional<QString> WriteIntroCursorFile();
    // Reads the cursor file and puts it, playing, on `parent` at (x, y), in pixels of the
    // parent's client area. False when the file is no readable animated cursor.
    bool ShowIntroCursorAt(const QString& path, QWidget& parent, int x, int y);
    // Forgets the last cursor read; false when there was none.
    bool DestroyIntroCursor();
    // Takes the last cursor put on a window away; false when there is none.
    bool DestroyIntroWindow();
    // Leaving from the main window: the cursor file goes, when the animation wrote one.
    void DeleteIntroCursorFile();

    // The private temporary folder, once a tick has looked for it.
    const std::optional<QString>& tempPath() const { return tempPath_; }
    // The path of the cursor file when the temporary folder is known.
    std::optional<QString> cursorFilePath() const;

  private:
    QByteArray cursorBytes_;
    FolderFinder findFolder_;
    std::optional<QString> tempPath_;
    std::shared_ptr<const CursorMovie> introCursor_;
    QByteArray introBytes_;  // what introCursor_ was read from
    QPointer<CursorMovieLayer> introLayer_;
    std::optional<int> introWindow_;  // the last cursor put on introLayer_
};

}  // namespace rollavox
