#pragma once

#include <QStyledItemDelegate>

namespace tolvarine::ui {

// Draws a list's lines one text line high, as list boxes do, and shows a line break inside a line as a blank
// instead of starting a second text line within the row. Every row is as wide as the widest line, so that
// the list, whose rows are of one size, scrolls sideways to the end of any line.
class ListLineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A line was added: its row as drawn in `font`, tabs at their stops, widens every row that is narrower.
  void Fit(const QString& line, const QFont& font);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int widest_ = 0;
};

}  // namespace tolvarine::ui
