#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/access_keys.h"
#include "ui/list_order.h"

namespace tolvarine::ui {
namespace {

TEST(AccessKeys, AmpersandMarksTheNextLetterAndDoublesShowOne) {
  EXPECT_EQ(StripAccessKeys("&Reset DMA"), "Reset DMA");
  EXPECT_EQ(StripAccessKeys("&About Tolvarine Utility ..."), "About Tolvarine Utility ...");
  EXPECT_EQ(StripAccessKeys("Salt && Pepper"), "Salt & Pepper");
  EXPECT_EQ(StripAccessKeys("Ends in &"), "Ends in &");
  EXPECT_EQ(StripAccessKeys("Mi&nimize"), "Minimize");
}

TEST(ListOrder, UnsortedAppendsAndSortedInsertsIgnoringCaseAfterEqualLines) {
  const std::vector<std::string> lines = {"alpha", "Beta", "delta"};
  EXPECT_EQ(InsertPosition(lines, "aardvark", false), 3);
  EXPECT_EQ(InsertPosition(lines, "aardvark", true), 0);
  EXPECT_EQ(InsertPosition(lines, "charlie", true), 2);
  EXPECT_EQ(InsertPosition(lines, "beta", true), 2);
  EXPECT_EQ(InsertPosition(lines, "Zulu", true), 3);
  EXPECT_EQ(InsertPosition({}, "x", true), 0);
}

}  // namespace
}  // namespace tolvarine::ui
