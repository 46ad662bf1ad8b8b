#include "firmware/kept_bt_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/system_parts.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using test_support::SystemTextFiles;
using test_support::TemporaryDirectory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entry = KeptBtAddress::Entry;

const BtAddressBytes kAddressOfA{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06};
const BtAddressBytes kAddressOfB{0x77, 0x0E, 0x00, 0x0B, 0x04, 0x06};
const BoxIdentity kBoxA{.serial_number = "A1B2C3", .stable_name = "/dev/serial/by-id/usb-Tolvarine_A1B2C3"};
const BoxIdentity kBoxB{.serial_number = "Z9Y8X7", .stable_name = "/dev/serial/by-id/usb-Tolvarine_Z9Y8X7"};
const BoxIdentity kUntold{};

std::string FileText(const std::filesystem::path& state) {
  std::ifstream in(state / KeptBtAddress::kFileName);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KeptBtAddress, KeepsEachBoxsAddressUntilThatBoxIsForgottenAcrossObjects) {
  const TemporaryDirectory home;
  const std::filesystem::path state = home.Path() / "state" / "tolvarine";
  KeptBtAddress(state, &SystemTextFiles()).Keep(kAddressOfA, kBoxA);
  KeptBtAddress(state, &SystemTextFiles()).Keep(kAddressOfB, kBoxB);
  // A later program run: another object over the same directory.
  EXPECT_EQ(KeptBtAddress(state, &SystemTextFiles()).FindFor(kBoxA, false), kAddressOfA);
  EXPECT_EQ(KeptBtAddress(state, &SystemTextFiles()).FindFor(kBoxB, true), kAddressOfB);
  EXPECT_EQ(FileText(state),
            "3C05000B0406\tserial=A1B2C3\tport=/dev/serial/by-id/usb-Tolvarine_A1B2C3\n"
            "770E000B0406\tserial=Z9Y8X7\tport=/dev/serial/by-id/usb-Tolvarine_Z9Y8X7\n");

  // Keeping again for a box replaces its entry.
  const BtAddressBytes other{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  KeptBtAddress(state, &SystemTextFiles()).Keep(other, kBoxA);
  EXPECT_THAT(KeptBtAddress(state, &SystemTextFiles()).Entries(),
              ElementsAre(Entry{kAddressOfB, kBoxB}, Entry{other, kBoxA}));

  KeptBtAddress(state, &SystemTextFiles()).Forget(other, kBoxA);
  EXPECT_EQ(KeptBtAddress(state, &SystemTextFiles()).FindFor(kBoxA, true), std::nullopt);
  EXPECT_EQ(KeptBtAddress(state, &SystemTextFiles()).FindFor(kBoxB, false), kAddressOfB);
  KeptBtAddress(state, &SystemTextFiles()).Forget(kAddressOfB, kBoxB);
  EXPECT_FALSE(std::filesystem::exists(state / KeptBtAddress::kFileName));
  KeptBtAddress(state, &SystemTextFiles()).Forget(kAddressOfB, kBoxB);  // nothing left to forget is no error
}

// Whose address a box may take: its own, never one of a box known to be another; where the two cannot be
// told apart, only when the box shows what a cut update leaves.
TEST(KeptBtAddress, GoesOnlyToItsOwnBoxOrToOneThatCannotBeToldApartAndLostItsFirmware) {
  struct Case {
    const char* what;
    BoxIdentity kept_for;
    BoxIdentity asking;
    bool shows_cut_update;
    std::optional<BtAddressBytes> found;
  };
  const BoxIdentity a_serial_only{.serial_number = "A1B2C3", .stable_name = {}};
  const BoxIdentity no_serial_link{.serial_number = {}, .stable_name = "/dev/serial/by-id/usb-1a86_Serial"};
  const BoxIdentity other_link{.serial_number = {}, .stable_name = "/dev/serial/by-id/usb-1a86_Other"};
  const Case cases[] = {
      {"the same box", kBoxA, kBoxA, false, kAddressOfA},
      {"the same serial number, other link", kBoxA, a_serial_only, false, kAddressOfA},
      {"another serial number", kBoxA, kBoxB, true, std::nullopt},
      {"another link, no serial numbers", no_serial_link, other_link, true, std::nullopt},
      {"the same link, no serial numbers, firmware answers", no_serial_link, no_serial_link, false,
       std::nullopt},
      {"the same link, no serial numbers, cut", no_serial_link, no_serial_link, true, kAddressOfA},
      {"nothing told, firmware answers", kUntold, kUntold, false, std::nullopt},
      {"nothing told, cut", kUntold, kUntold, true, kAddressOfA},
      {"kept untold, box with a serial number, cut", kUntold, kBoxA, true, kAddressOfA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TemporaryDirectory state;
    const KeptBtAddress kept(state.Path(), &SystemTextFiles());
    kept.Keep(kAddressOfA, c.kept_for);
    EXPECT_EQ(kept.FindFor(c.asking, c.shows_cut_update), c.found);
  }
}

// An update keeps and forgets only its own box's entry: the one kept with its identity, or, where nothing
// tells the boxes apart, the one holding its address. The entries of other boxes cut before stay for them.
TEST(KeptBtAddress, AnUpdateKeepsAndForgetsOnlyItsOwnBoxsEntry) {
  enum class Change { Keep, Forget };
  struct Case {
    const char* what;
    Change change;
    BtAddressBytes address;
    BoxIdentity box;
    std::vector<Entry> left;
  };
  const BtAddressBytes third{0x01, 0x02, 0x00, 0x0B, 0x04, 0x06};
  const Entry a{kAddressOfA, kBoxA};
  const Entry b_untold{kAddressOfB, kUntold};
  const Case cases[] = {
      {"an untold box with its own record updated", Change::Forget, third, kUntold, {a, b_untold}},
      {"the untold box whose address was kept updated", Change::Forget, kAddressOfB, kUntold, {a}},
      {"a box updated under a new address, its serial number kept", Change::Forget, third, kBoxA, {b_untold}},
      {"a box with a serial number took the untold address", Change::Forget, kAddressOfB, kBoxB, {a}},
      {"another serial number, written with the same address",
       Change::Forget,
       kAddressOfA,
       kBoxB,
       {a, b_untold}},
      {"an untold box cut", Change::Keep, third, kUntold, {a, b_untold, {third, kUntold}}},
      {"the untold box cut again", Change::Keep, kAddressOfB, kUntold, {a, b_untold}},
      {"a box with a serial number cut again", Change::Keep, third, kBoxA, {b_untold, {third, kBoxA}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TemporaryDirectory state;
    const KeptBtAddress kept(state.Path(), &SystemTextFiles());
    kept.Keep(a.address, a.box);
    kept.Keep(b_untold.address, b_untold.box);
    if (c.change == Change::Keep) {
      kept.Keep(c.address, c.box);
    } else {
      kept.Forget(c.address, c.box);
    }
    EXPECT_EQ(kept.Entries(), c.left);
  }
}

TEST(KeptBtAddress, AFileOfAnEarlierVersionIsAnAddressWhoseBoxCannotBeTold) {
  const TemporaryDirectory state;
  std::ofstream(state.Path() / KeptBtAddress::kFileName) << "3C05000B0406\n";
  const KeptBtAddress kept(state.Path(), &SystemTextFiles());
  EXPECT_THAT(kept.Entries(), ElementsAre(Entry{kAddressOfA, kUntold}));
  EXPECT_EQ(kept.FindFor(kBoxB, false), std::nullopt);
  EXPECT_EQ(kept.FindFor(kBoxB, true), kAddressOfA);
  // Fields a later version may add are passed over.
  std::ofstream(state.Path() / KeptBtAddress::kFileName)
      << "3C05000B0406\tserial=A1B2C3\tkept-at=2026-12-14\n";
  EXPECT_THAT(kept.Entries(),
              ElementsAre(Entry{kAddressOfA, {.serial_number = "A1B2C3", .stable_name = {}}}));
  // A file saved by a Windows editor, its lines ended by CR LF.
  std::ofstream(state.Path() / KeptBtAddress::kFileName, std::ios::binary)
      << "3C05000B0406\tserial=A1B2C3\r\n770E000B0406\r\n";
  EXPECT_THAT(kept.Entries(), ElementsAre(Entry{kAddressOfA, {.serial_number = "A1B2C3", .stable_name = {}}},
                                          Entry{kAddressOfB, kUntold}));
}

TEST(KeptBtAddress, WithoutADirectoryKeepsNothing) {
  const KeptBtAddress nowhere(std::nullopt, &SystemTextFiles());
  nowhere.Keep(kAddressOfA, kBoxA);
  EXPECT_THAT(nowhere.Entries(), IsEmpty());
  EXPECT_EQ(nowhere.FindFor(kBoxA, true), std::nullopt);
  nowhere.Forget(kAddressOfA, kBoxA);
}

TEST(KeptBtAddress, DamagedLinesKeepNoAddress) {
  const TemporaryDirectory state;
  for (const std::string content : {"", "3C05000B04\n", "3C05000B04060\n", "3C05000B04G6\n", "+C05000B0406\n",
                                    "3C05000B0406serial=A1B2C3\n"}) {
    SCOPED_TRACE(content);
    std::ofstream(state.Path() / KeptBtAddress::kFileName, std::ios::trunc) << content;
    EXPECT_THAT(KeptBtAddress(state.Path(), &SystemTextFiles()).Entries(), IsEmpty());
  }
  // A damaged line costs only its own entry.
  std::ofstream(state.Path() / KeptBtAddress::kFileName, std::ios::trunc)
      << "3C05000B04G6\n770E000B0406\tserial=Z9Y8X7\n";
  EXPECT_EQ(KeptBtAddress(state.Path(), &SystemTextFiles()).FindFor(kBoxB, false), kAddressOfB);
}

TEST(KeptBtAddress, ADirectoryThatCannotBeMadeKeepsNothingAndSaysNothing) {
  const TemporaryDirectory home;
  std::ofstream(home.Path() / "state") << "a file where the directory would go";
  const KeptBtAddress blocked(home.Path() / "state" / "tolvarine", &SystemTextFiles());
  blocked.Keep(kAddressOfA, kBoxA);
  EXPECT_THAT(blocked.Entries(), IsEmpty());
}

}  // namespace
}  // namespace tolvarine
