/*
 * Checks the byte layout of the stored address record: address in bytes 0 to 5, name in 6 to 19,
 * zeros up to byte 37 and 0xFF from there to the end.
 */
#include "firmware/bt_info_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tolvarine {
namespace {

TEST(BtInfoRecord, CarriesTheAddressTheNameAndErasedBytes) {
  // The name shows the low digit of byte 1, then byte 0: 0x3C, 0xA5 gives 53C, so the A is
  // dropped.
  struct Case {
    BtAddressBytes address;
    std::string name;
  } cases[] = {
      {{0x00, 0x01, 0x00, 0x0B, 0x04, 0x06}, "Tolvarine(100)"},
      {{0x3C, 0xA5, 0x00, 0x0B, 0x04, 0x06}, "Tolvarine(53C)"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "Tolvarine(FFF)"},
  };
  for (const Case& c : cases) {
    const BtInfoRecordBytes record = BuildBtInfoRecord(c.address);
    EXPECT_TRUE(std::equal(c.address.begin(), c.address.end(), record.begin()));
    EXPECT_EQ(std::string(record.begin() + 6, record.begin() + 20), c.name);
    EXPECT_TRUE(std::all_of(record.begin() + 20, record.begin() + 38, [](auto b) { return b == 0x00; }));
    EXPECT_TRUE(std::all_of(record.begin() + 38, record.end(), [](auto b) { return b == 0xFF; }));
  }
}

}  // namespace
}  // namespace tolvarine
