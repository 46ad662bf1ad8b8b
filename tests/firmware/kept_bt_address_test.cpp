#include "firmware/kept_bt_address.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using test_support::TemporaryDirectory;

const BtAddressBytes kAddress{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06};

TEST(KeptBtAddress, KeepsUntilForgottenAcrossObjects) {
  const TemporaryDirectory home;
  const std::filesystem::path state = home.Path() / "state" / "tolvarine";
  KeptBtAddress(state).Keep(kAddress);
  // A later program run: another object over the same directory.
  EXPECT_EQ(KeptBtAddress(state).Load(), kAddress);

  KeptBtAddress(state).Keep({0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
  EXPECT_EQ(KeptBtAddress(state).Load(), (BtAddressBytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));

  KeptBtAddress(state).Forget();
  EXPECT_EQ(KeptBtAddress(state).Load(), std::nullopt);
  KeptBtAddress(state).Forget();  // nothing left to forget is no error
}

TEST(KeptBtAddress, WithoutADirectoryKeepsNothing) {
  const KeptBtAddress nowhere(std::nullopt);
  nowhere.Keep(kAddress);
  EXPECT_EQ(nowhere.Load(), std::nullopt);
  nowhere.Forget();
}

TEST(KeptBtAddress, ADamagedFileKeepsNoAddress) {
  const TemporaryDirectory state;
  for (const std::string content :
       {"", "3C05000B04\n", "3C05000B04060\n", "3C05000B04G6\n", "+C05000B0406\n"}) {
    SCOPED_TRACE(content);
    std::ofstream(state.Path() / KeptBtAddress::kFileName, std::ios::trunc) << content;
    EXPECT_EQ(KeptBtAddress(state.Path()).Load(), std::nullopt);
  }
}

TEST(KeptBtAddress, ADirectoryThatCannotBeMadeKeepsNothingAndSaysNothing) {
  const TemporaryDirectory home;
  std::ofstream(home.Path() / "state") << "a file where the directory would go";
  const KeptBtAddress blocked(home.Path() / "state" / "tolvarine");
  blocked.Keep(kAddress);
  EXPECT_EQ(blocked.Load(), std::nullopt);
}

}  // namespace
}  // namespace tolvarine
