#include "app/RollDialog.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QSplitter>
#include <QUrl>
#include <algorithm>
#include <utility>
#include <vector>

namespace rollavox {
namespace {

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The role under which Qt's sidebar keeps an entry's folder.
constexpr int kSidebarUrlRole = Qt::UserRole + 1;

// Qt names a sidebar entry by its folder's name, and names it again whenever the folder changes
// on disk; each time, the shelf's label goes back in. The entry keeps its path as its tooltip.
void LabelShelves(QFileDialog& dialog, std::span<const SongShelf> shelves) {
    auto* list = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (list == nullptr) {
        return;
    }
    QAbstractItemModel* model = list->model();
    std::vector<std::pair<QUrl, QString>> labels;
    for (const auto& shelf : shelves) {
        labels.emplace_back(QUrl::fromLocalFile(Q(shelf.folder)), shelf.label);
    }
    const auto relabel = [model, labels = std::move(labels)] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex entry = model->index(row, 0);
            const QUrl url = entry.data(kSidebarUrlRole).toUrl();
            for (const auto& [folder, label] : labels) {
                // Only a changed name is set again, so that the change this makes ends here.
                if (url == folder && entry.data().toString() != label) {
                    model->setData(entry, label, Qt::DisplayRole);
                }
            }
        }
    };
    relabel();
    QObject::connect(model, &QAbstractItemModel::dataChanged, list, relabel);
}

}  // namespace

std::unique_ptr<QFileDialog> MakeRollDialog(const std::filesystem::path& folder,
                                            std::span<const SongShelf> shelves) {
    auto dialog = std::make_unique<QFileDialog>(
        QApplication::activeWindow(), QStringLiteral("Select a Rollavox Roll"), Q(folder));
    // Qt's own dialog: the desktop's may neither take a sidebar entry nor match names in any case.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        {QStringLiteral("Rollavox Rolls and MIDI Files (*.rvx *.mid *.midi *.kar)"),
         QStringLiteral("Rollavox Rolls (*.rvx)"),
         QStringLiteral("MIDI and Karaoke Files (*.mid *.midi *.kar)")});
    QList<QUrl> sidebar{QUrl::fromLocalFile(Q(folder))};
    for (const auto& shelf : shelves) {
        if (const QUrl url = QUrl::fromLocalFile(Q(shelf.folder)); !sidebar.contains(url)) {
            sidebar.append(url);
        }
    }
    sidebar.append({QUrl::fromLocalFile(QDir::homePath()), QUrl::fromLocalFile(QDir::rootPath())});
    dialog->setSidebarUrls(sidebar);
    LabelShelves(*dialog, shelves);
    // Qt's sidebar starts too narrow to show a folder's name or a shelf's label whole; the
    // icon and the margins take about four letters more.
    if (auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const QFontMetrics metrics = dialog->fontMetrics();
        const int letter = metrics.horizontalAdvance(QLatin1Char('M'));
        int sidebar = letter * 10;
        for (const auto& shelf : shelves) {
            sidebar = std::max(sidebar, metrics.horizontalAdvance(shelf.label) + letter * 4);
        }
        splitter->setSizes({sidebar, splitter->width() - sidebar});
    }
    return dialog;
}

std::string ChooseRoll(const std::filesystem::path& folder, std::span<const SongShelf> shelves) {
    const auto dialog = MakeRollDialog(folder, shelves);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst().toStdString();
}

}  // namespace rollavox
