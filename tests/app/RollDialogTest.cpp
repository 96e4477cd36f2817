#include "app/RollDialog.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace rollavox {
namespace {

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

class RollDialogTest : public ::testing::Test {
  protected:
    RollDialogTest() {
        for (const char* name : {"a.rvx", "B.RVX", "c.mid", "D.MID", "e.Midi", "f.kar", "G.KAR",
                                 "h.txt", "i.wav", "mid"}) {
            programFolder.Write(name, "");
        }
    }
    // The names the dialog lists in its folder, sorted, once they are these or five seconds
    // have passed: the folder is read in the background, a batch at a time.
    std::vector<std::string> ListedOnce(const std::vector<std::string>& expected) const {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (list == nullptr) {
            ADD_FAILURE() << "no file list";
            return {};
        }
        const auto listed = [list] {
            std::vector<std::string> names;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                names.push_back(list->model()
                                    ->index(row, 0, list->rootIndex())
                                    .data()
                                    .toString()
                                    .toStdString());
            }
            std::sort(names.begin(), names.end());
            return names;
        };
        if (!QTest::qWaitFor([&] { return listed() == expected; }, 5000)) {
            return listed();
        }
        QTest::qWait(50);  // nothing more comes
        return listed();
    }

    testing::TempFolder programFolder;
    testing::TempFolder songs;
    // As in the build folder, the shipped songs lie in the program folder itself.
    std::vector<SongShelf> shelves{{programFolder.path(), QStringLiteral("Rollavox Songs")},
                                   {songs.path(), QStringLiteral("My Songs")}};
    std::unique_ptr<QFileDialog> dialog = MakeRollDialog(programFolder.path(), shelves);
};

TEST_F(RollDialogTest, StartsInTheProgramFolderWithTheSongFolderBesideIt) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a Rollavox Roll"));
    EXPECT_EQ(dialog->directory().absolutePath(), Q(programFolder.path()));
    const QList<QUrl> sidebar = dialog->sidebarUrls();
    ASSERT_GE(sidebar.size(), 2);
    EXPECT_EQ(sidebar[0], QUrl::fromLocalFile(Q(programFolder.path())));
    EXPECT_EQ(sidebar[1], QUrl::fromLocalFile(Q(songs.path())));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
}

// The sidebar's names, top down, once the dialog has been shown a while: Qt names an entry by
// its folder, and both song folders are "songs".
QStringList SidebarNames(QFileDialog& dialog) {
    dialog.show();
    QTest::qWait(200);
    QStringList names;
    if (auto* list = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            names.append(list->model()->index(row, 0).data().toString());
        }
    }
    return names;
}

// Started elsewhere (the folder of the last song), the shipped songs and the user's own are
// both one click away under names that tell them apart, and a folder given twice stands once.
TEST_F(RollDialogTest, OffersTheShippedAndTheOwnSongFoldersOnceEach) {
    testing::TempFolder last;
    const std::filesystem::path lastSongs = last / "songs";
    std::filesystem::create_directories(lastSongs);
    shelves.push_back({lastSongs, QStringLiteral("Last")});
    const auto elsewhere = MakeRollDialog(lastSongs, shelves);
    const QList<QUrl> sidebar = elsewhere->sidebarUrls();
    ASSERT_EQ(sidebar.size(), 5);
    EXPECT_EQ(sidebar[0], QUrl::fromLocalFile(Q(lastSongs)));
    EXPECT_EQ(sidebar[1], QUrl::fromLocalFile(Q(programFolder.path())));
    EXPECT_EQ(sidebar[2], QUrl::fromLocalFile(Q(songs.path())));
    const QStringList names = SidebarNames(*elsewhere);
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Last", "Rollavox Songs", "My Songs"}));
}

// Rolls, MIDI and karaoke files, named in any case; the roll filter is still there alone.
TEST_F(RollDialogTest, ListsRollsAndMidiFilesInAnyCase) {
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters.contains(QStringLiteral("Rollavox Rolls (*.rvx)")));
    dialog->show();
    const std::vector<std::string> all{"B.RVX", "D.MID",  "G.KAR", "a.rvx",
                                       "c.mid", "e.Midi", "f.kar"};
    EXPECT_EQ(ListedOnce(all), all);
    dialog->selectNameFilter(QStringLiteral("Rollavox Rolls (*.rvx)"));
    const std::vector<std::string> rolls{"B.RVX", "a.rvx"};
    EXPECT_EQ(ListedOnce(rolls), rolls);
    dialog->selectNameFilter(filters[2]);
    const std::vector<std::string> midi{"D.MID", "G.KAR", "c.mid", "e.Midi", "f.kar"};
    EXPECT_EQ(ListedOnce(midi), midi);
}

}  // namespace
}  // namespace rollavox
