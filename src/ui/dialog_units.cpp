/*
 * Turns dialog units into whole pixels: each axis scales by the font's base units through MulDiv,
 * and a rectangle is converted field by field.
 */
#include "ui/dialog_units.h"

#include <cstdint>

namespace tolvarine::ui {

int AverageCharWidth(int sample_width) {
  constexpr int kHalfSample = static_cast<int>(kAverageWidthSample.size()) / 2;
  // Dividing by 26, half the sample's letters, gives twice the average, which is then halved and
  // rounded up: 390 / 26 = 15, and (15 + 1) / 2 = 8.
  return (sample_width / kHalfSample + 1) / 2;
}

int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) {
    return -1;
  }
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  // Working on magnitudes sends halves away from zero on both sides: -5 * 1 / 2 becomes (5 + 1) /
  // 2 = 3, then -3.
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  return static_cast<int>(negative ? -rounded : rounded);
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
  return MulDiv(units, base.average_width, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) {
  return MulDiv(units, base.height, 8);
}

PixelRect MapDialogRect(DialogRect rect, DialogBaseUnits base) {
  return {DialogUnitsToPixelsX(rect.x, base), DialogUnitsToPixelsY(rect.y, base),
          DialogUnitsToPixelsX(rect.width, base), DialogUnitsToPixelsY(rect.height, base)};
}

}  // namespace tolvarine::ui
