#pragma once

#include <string_view>

#include "ui/dialog_template.h"

namespace tolvarine::ui {

// The font's average character width and its height in pixels, from which dialog units are derived.
struct DialogBaseUnits {
  int average_width = 0;
  int height = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The letters whose rendered width gives the average character width.
inline constexpr std::string_view kAverageWidthSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The average width from the width of kAverageWidthSample, rounded to whole pixels the way dialog layouts
// have always been measured, so a template lays out the same everywhere.
[[nodiscard]] int AverageCharWidth(int sample_width);

// value * numerator / denominator, rounded to the nearest integer, halves away from zero.
[[nodiscard]] int MulDiv(int value, int numerator, int denominator);

[[nodiscard]] int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
[[nodiscard]] int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
[[nodiscard]] PixelRect MapDialogRect(DialogRect rect, DialogBaseUnits base);

}  // namespace tolvarine::ui
