#pragma once

#include <QStyledItemDelegate>

namespace rollavox {

// Gives every line of a list one height, so a list shows exactly the lines it was sized for
// whatever the font's own line spacing.
class RowHeightDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetRowHeight(int pixels) { rowHeight_ = pixels; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int rowHeight_ = 0;  // 0: the font's own
};

}  // namespace rollavox
