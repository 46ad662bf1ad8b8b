#include "ui/qt/list_line_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tolvarine::ui {

QSize ListLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {std::max(QStyledItemDelegate::sizeHint(option, index).width(), widest_),
          QFontMetrics(option.font).height()};
}

void ListLineDelegate::Fit(const QString& line, const QFont& font) {
  // Laid out as the row draws it: tabs go to the text layout's tab stops.
  QString shown = line;
  shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  QTextLayout layout(shown, font);
  layout.beginLayout();
  QTextLine text_line = layout.createLine();
  text_line.setNumColumns(static_cast<int>(shown.size()));
  layout.endLayout();
  // The style's margins either side of an item's text.
  const int margins = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  widest_ = std::max(widest_, static_cast<int>(std::ceil(text_line.naturalTextWidth())) + margins);
}

void ListLineDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

}  // namespace tolvarine::ui
