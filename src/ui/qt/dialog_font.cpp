#include "ui/qt/dialog_font.h"

#include <QFontMetrics>
#include <QString>

namespace tolvarine::ui {

QFont DialogFont(const DialogTemplate& dialog_template) {
  QFont font(QString::fromStdString(dialog_template.font_face));
  constexpr int kDotsPerInch = 96;
  constexpr int kPointsPerInch = 72;
  font.setPixelSize(MulDiv(dialog_template.font_points, kDotsPerInch, kPointsPerInch));
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString sample = QString::fromLatin1(kAverageWidthSample.data(), kAverageWidthSample.size());
  return {.average_width = AverageCharWidth(metrics.horizontalAdvance(sample)), .height = metrics.height()};
}

}  // namespace tolvarine::ui
