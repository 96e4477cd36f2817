/*
 * Answers size queries with the base delegate's width and, once one is set, the fixed row height.
 */
#include "keymap/RowHeightDelegate.h"

namespace rollavox {

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (rowHeight_ > 0) {
        size.setHeight(rowHeight_);
    }
    return size;
}

}  // namespace rollavox
