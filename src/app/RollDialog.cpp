#include "app/RollDialog.h"

#include <QApplication>
#include <QDir>
#include <QSplitter>
#include <QUrl>

namespace rollavox {
namespace {

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

std::unique_ptr<QFileDialog> MakeRollDialog(const std::filesystem::path& folder,
                                            std::span<const std::filesystem::path> songFolders) {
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
    for (const auto& songs : songFolders) {
        if (const QUrl url = QUrl::fromLocalFile(Q(songs)); !sidebar.contains(url)) {
            sidebar.append(url);
        }
    }
    sidebar.append({QUrl::fromLocalFile(QDir::homePath()), QUrl::fromLocalFile(QDir::rootPath())});
    dialog->setSidebarUrls(sidebar);
    // Qt's sidebar starts too narrow to show a folder's name whole.
    if (auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const int sidebar = dialog->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 10;
        splitter->setSizes({sidebar, splitter->width() - sidebar});
    }
    return dialog;
}

std::string ChooseRoll(const std::filesystem::path& folder,
                       std::span<const std::filesystem::path> songFolders) {
    const auto dialog = MakeRollDialog(folder, songFolders);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst().toStdString();
}

}  // namespace rollavox
