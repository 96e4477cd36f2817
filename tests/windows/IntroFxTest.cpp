/*
 * Tests how the piano cursor is written to a file in a private folder, read back from that path
 * and played as an animation over a widget. A test first lets IntroFx write the file, passes the
 * returned path to ShowIntroCursorAt, and then reads the result from the CursorMovieLayer that
 * belongs to the parent widget. IntroFx itself remembers the last cursor and window it put down,
 * and the two destroy calls act on that memory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempFolder.h"
#include "windows/CursorMovie.h"
#include "windows/IntroFx.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Reads the asset from disk at run time, independently of the bytes compiled into the program. A
// function that returns a value cannot use ASSERT_TRUE, so a failed open is recorded and an empty
// array comes back.
QByteArray AssetCursor() {
    QFile file(QStringLiteral(ROLLAVOX_ASSETS_DIR "/Piano.ani"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class IntroFxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent.resize(640, 480);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    std::vector<CursorMovieLayer::Cursor> Cursors() const {
        return CursorMovieLayer::CursorsOn(parent);
    }
    CursorMovieLayer& Layer() { return CursorMovieLayer::Of(parent); }

    // Members are destroyed in reverse order: the widget goes first, then fx, then the folder. The
    // callback inside fx reads the folder, so the folder has to be declared before it.
    TempFolder folder;
    IntroFx fx{IntroFx::ShippedCursorBytes(), [this] { return Q(folder.path()); }};
    QWidget parent;
};

TEST_F(IntroFxTest, TheCompiledCursorIsTheShippedOne) {
    EXPECT_EQ(IntroFx::ShippedCursorBytes(), AssetCursor());
}

TEST_F(IntroFxTest, WritesTheCursorAsPianoAniIntoThePrivateFolder) {
    EXPECT_FALSE(fx.tempPath().has_value());
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, Q(folder / "Piano.ani"));
    EXPECT_EQ(fx.tempPath(), Q(folder.path()));
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), AssetCursor());
    // Written again on every tick, over the file already there.
    EXPECT_EQ(fx.WriteIntroCursorFile(), path);
    // The size would double if the second write appended instead of replacing the content.
    EXPECT_EQ(QFileInfo(*path).size(), AssetCursor().size());
}

TEST_F(IntroFxTest, WithoutAPrivateFolderThereIsNoFile) {
    int looks = 0;
    IntroFx homeless(IntroFx::ShippedCursorBytes(), [&looks] {
        ++looks;
        return std::optional<QString>();
    });
    EXPECT_FALSE(homeless.WriteIntroCursorFile().has_value());
    EXPECT_FALSE(homeless.WriteIntroCursorFile().has_value());
    EXPECT_EQ(looks, 2);               // it keeps looking, as each tick asks again
    homeless.DeleteIntroCursorFile();  // nothing to delete, and no harm
}

TEST_F(IntroFxTest, ACursorPlaysWhereItIsPut) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    // The negative x puts the cursor partly beyond the left edge; the place must be kept as given,
    // not clamped to 0.
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, -13, 420));
    ASSERT_EQ(Cursors().size(), 1);
    EXPECT_EQ(Cursors().front().rect(), QRect(-13, 420, 32, 32));
    EXPECT_TRUE(Layer().isVisible());
    EXPECT_EQ(Layer().geometry(), parent.rect());
    // The layer covers the whole parent, so without this attribute it would catch the clicks meant
    // for what lies below.
    EXPECT_TRUE(Layer().testAttribute(Qt::WA_TransparentForMouseEvents));
    // Six frames, a quarter of a second each, round and round.
    EXPECT_EQ(Cursors().front().frame, 0);
    const QList<int> framesAt = {0, 250, 500, 1250, 1500};
    const QList<int> expected = {0, 1, 2, 5, 0};
    const qint64 born = Cursors().front().bornMs;
    for (int i = 0; i < framesAt.size(); ++i) {
        // The clock is set by hand, 5 ms past each frame change. At 1255 ms five whole frames of
        // 250 ms have passed, so frame 5 shows; at 1505 ms six have passed and the movie is back
        // at frame 0.
        Layer().AdvanceTo(born + framesAt[i] + 5);
        EXPECT_EQ(Cursors().front().frame, expected[i]) << framesAt[i] << " ms";
    }
}

// Cursors put down within a few milliseconds of each other change frame together, in one
// repaint, however the timer that put them down was late.
TEST_F(IntroFxTest, CursorsPutDownCloseTogetherKeepOneBeat) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, i * 29, 0));
        QTest::qWait(3);
    }
    const std::vector<CursorMovieLayer::Cursor> cursors = Cursors();
    for (const CursorMovieLayer::Cursor& cursor : cursors) {
        // Birth times lie on a 50 ms grid. Cursors put down some 9 ms apart get the same grid time
        // or neighbouring ones, hence the limit of 50 below, and as 250 is a multiple of 50 their
        // frame changes fall on that grid too.
        EXPECT_EQ(cursor.bornMs % 50, 0);
    }
    EXPECT_LE(cursors.back().bornMs - cursors.front().bornMs, 50);
}

TEST_F(IntroFxTest, TheTrailSharesOnePictureOfTheCursorWhileItsFileStaysTheSame) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, 0, 0));
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, 29, 0));
    EXPECT_EQ(Cursors()[0].movie, Cursors()[1].movie);
    // Another cursor written there (a pixel of its last frame changed) is read afresh.
    QByteArray changed = AssetCursor();
    // Flipping the bits of the last byte leaves the file size as it was, so a comparison of sizes
    // alone would miss the change.
    changed.back() = static_cast<char>(~changed.back());
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(changed);
    // Closing flushes the buffered bytes to disk before the path is read again.
    file.close();
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, 58, 0));
    EXPECT_NE(Cursors()[2].movie, Cursors()[1].movie);
}

TEST_F(IntroFxTest, TheCursorsMoveByThemselves) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, 0, 0));
    // Frame 2 is due 500 ms after the cursor is put down and stays for 250 ms. The wait runs the
    // event loop, so the layer's own timer has to do the moving.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Cursors().front().frame == 2; }, 2000));
}

TEST_F(IntroFxTest, ManyCursorsShareOneClock) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    for (int i = 0; i < 97; ++i) {
        // Spreads the cursors in rows: number 23 gets x = 667 % 640 = 27 and y = 23 / 22 * 40 =
        // 40.
        ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, i * 29 % 640, i / 22 * 40));
    }
    EXPECT_EQ(Cursors().size(), 97);
    EXPECT_EQ(parent.findChildren<CursorMovieLayer*>().size(), 1);
}

TEST_F(IntroFxTest, AFileThatIsNoCursorPutsNothingDown) {
    // Begins like a RIFF file but holds no frames.
    const fs::path broken = folder.Write("broken.ani",
                                         "RIFF\x04\x00\x00\x00"
                                         "ACON");
    EXPECT_FALSE(fx.ShowIntroCursorAt(Q(broken), parent, 0, 0));
    EXPECT_FALSE(fx.ShowIntroCursorAt(Q(folder / "missing.ani"), parent, 0, 0));
    EXPECT_TRUE(Cursors().empty());
    // A failed show must leave no cursor and no window remembered, so there is nothing to destroy.
    EXPECT_FALSE(fx.DestroyIntroCursor());
    EXPECT_FALSE(fx.DestroyIntroWindow());
}

TEST_F(IntroFxTest, DestroyingTakesTheLastCursorAndWindowOnlyOnce) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, 0, 0));
    ASSERT_TRUE(fx.ShowIntroCursorAt(*path, parent, 29, 0));

    EXPECT_TRUE(fx.DestroyIntroCursor());
    // False although the cursor at (0, 0) is still there: the memory holds the last cursor, not a
    // stack of them.
    EXPECT_FALSE(fx.DestroyIntroCursor());
    EXPECT_TRUE(fx.DestroyIntroWindow());
    EXPECT_FALSE(fx.DestroyIntroWindow());
    ASSERT_EQ(Cursors().size(), 1);
    EXPECT_EQ(Cursors().front().at, QPoint(0, 0));
}

TEST_F(IntroFxTest, TheWindowGoneWithItsParentIsNotDestroyedAgain) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    {
        // Lives in its own block so that it dies while fx still remembers the window. Qt deletes
        // child widgets with their parent, so the destroy call below must notice that the window
        // is gone.
        QWidget shortLived;
        ASSERT_TRUE(fx.ShowIntroCursorAt(*path, shortLived, 0, 0));
    }
    EXPECT_FALSE(fx.DestroyIntroWindow());
}

TEST_F(IntroFxTest, LeavingFromTheMainWindowDeletesTheCursorFile) {
    const auto path = fx.WriteIntroCursorFile();
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(QFile::exists(*path));
    // Finds the file through the folder learnt when it was written.
    fx.DeleteIntroCursorFile();
    EXPECT_FALSE(QFile::exists(*path));
    fx.DeleteIntroCursorFile();  // no file left: nothing happens
}

TEST_F(IntroFxTest, BeforeAnyTickThereIsNoFileToDelete) {
    // A file of the same name that this IntroFx did not write has to survive the call.
    folder.Write("Piano.ani", "someone else's");
    fx.DeleteIntroCursorFile();  // the folder is not known yet
    EXPECT_TRUE(fs::exists(folder / "Piano.ani"));
}

}  // namespace
}  // namespace rollavox
