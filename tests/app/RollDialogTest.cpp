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
    // The names the dialog lists in its folder once it has read them.
    std::vector<std::string> Listed() const {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        std::vector<std::string> names;
        if (list == nullptr) {
            ADD_FAILURE() << "no file list";
            return names;
        }
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 2000));
        QTest::qWait(100);  // the folder is read in the background, a batch at a time
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            names.push_back(
                list->model()->index(row, 0, list->rootIndex()).data().toString().toStdString());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempFolder programFolder;
    testing::TempFolder songs;
    std::unique_ptr<QFileDialog> dialog = MakeRollDialog(programFolder.path(), songs.path());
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

// Rolls, MIDI and karaoke files, named in any case; the roll filter is still there alone.
TEST_F(RollDialogTest, ListsRollsAndMidiFilesInAnyCase) {
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters.contains(QStringLiteral("Rollavox Rolls (*.rvx)")));
    dialog->show();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B.RVX", "D.MID", "G.KAR", "a.rvx", "c.mid",
                                                  "e.Midi", "f.kar"}));
    dialog->selectNameFilter(QStringLiteral("Rollavox Rolls (*.rvx)"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B.RVX", "a.rvx"}));
    dialog->selectNameFilter(filters[2]);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"D.MID", "G.KAR", "c.mid", "e.Midi", "f.kar"}));
}

}  // namespace
}  // namespace rollavox
