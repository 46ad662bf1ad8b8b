#include "ui/dialog_units.h"

#include <gtest/gtest.h>

#include "ui/minimized_icon.h"

namespace tolvarine::ui {
namespace {

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int value, numerator, denominator, expected;
  };
  for (const Case& c : {Case{177, 6, 4, 266}, Case{7, 15, 8, 13}, Case{1, 6, 4, 2}, Case{-1, 6, 4, -2},
                        Case{5, 3, 8, 2}, Case{4, 3, 8, 2}, Case{3, 3, 8, 1}, Case{1, 1, 0, -1}}) {
    EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
        << c.value << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(DialogUnits, AverageWidthIsTheWidthPerLetterRoundedToWholePixels) {
  // 52 letters: the width per pair of letters, truncated, then halved with the half rounded up.
  EXPECT_EQ(AverageCharWidth(312), 6);  // 12 per pair
  EXPECT_EQ(AverageCharWidth(337), 6);  // 12.96 per pair counts as 12
  EXPECT_EQ(AverageCharWidth(338), 7);  // 13 per pair: 6.5 rounds up
}

TEST(DialogUnits, MapsEachCoordinateOnItsOwn) {
  const DialogBaseUnits base{.average_width = 6, .height = 15};
  EXPECT_EQ(MapDialogRect({177, 17, 58, 14}, base), (PixelRect{266, 32, 87, 26}));
  EXPECT_EQ(MapDialogRect({15, 19, 147, 217}, base), (PixelRect{23, 36, 221, 407}));
}

TEST(MinimizedIcon, IsCentredWithTheOddPixelBeforeIt) {
  EXPECT_EQ(MinimizedIconOrigin(160, 32, 32, 32), (IconOrigin{64, 0}));
  EXPECT_EQ(MinimizedIconOrigin(161, 35, 32, 32), (IconOrigin{65, 2}));
  EXPECT_EQ(MinimizedIconOrigin(20, 20, 32, 32), (IconOrigin{-5, -5}));  // truncated towards zero
}

}  // namespace
}  // namespace tolvarine::ui
