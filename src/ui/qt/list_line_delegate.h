#pragma once

#include <QStyledItemDelegate>

namespace tolvarine::ui {

// Draws a list's lines one text line high, as list boxes do, and shows a line break inside a line as a blank
// instead of starting a second text line within the row.
class ListLineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace tolvarine::ui
