#include "firmware/kept_bt_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "firmware/kept_text_file.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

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
  KeptBtAddressInDirectory(state).Keep(kAddressOfA, kBoxA);
  KeptBtAddressInDirectory(state).Keep(kAddressOfB, kBoxB);
  // A later program run: another object over the same directory.
  EXPECT_EQ(KeptBtAddressInDirectory(state).FindFor(kBoxA, false), kAddressOfA);
  EXPECT_EQ(KeptBtAddressInDirectory(state).FindFor(kBoxB, true), kAddressOfB);
  EXPECT_EQ(FileText(state),
            "3C05000B0406\tserial=A1B2C3\tport=/dev/serial/by-id/usb-Tolvarine_A1B2C3\n"
            "770E000B0406\tserial=Z9Y8X7\tport=/dev/serial/by-id/usb-Tolvarine_Z9Y8X7\n");

  // Keeping again for a box replaces its entry.
  const BtAddressBytes other{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  KeptBtAddressInDirectory(state).Keep(other, kBoxA);
  EXPECT_THAT(KeptBtAddressInDirectory(state).Entries(),
              ElementsAre(Entry{kAddressOfB, kBoxB}, Entry{other, kBoxA}));

  KeptBtAddressInDirectory(state).Forget(other, kBoxA);
  EXPECT_EQ(KeptBtAddressInDirectory(state).FindFor(kBoxA, true), std::nullopt);
  EXPECT_EQ(KeptBtAddressInDirectory(state).FindFor(kBoxB, false), kAddressOfB);
  KeptBtAddressInDirectory(state).Forget(kAddressOfB, kBoxB);
  EXPECT_FALSE(std::filesystem::exists(state / KeptBtAddress::kFileName));
  KeptBtAddressInDirectory(state).Forget(kAddressOfB, kBoxB);  // nothing left to forget is no error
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
    const KeptBtAddress kept = KeptBtAddressInDirectory(state.Path());
    kept.Keep(kAddressOfA, c.kept_for);
    EXPECT_EQ(kept.FindFor(c.asking, c.shows_cut_update), c.found);
  }
}

TEST(KeptBtAddress, AFileOfAnEarlierVersionIsAnAddressWhoseBoxCannotBeTold) {
  const TemporaryDirectory state;
  std::ofstream(state.Path() / KeptBtAddress::kFileName) << "3C05000B0406\n";
  const KeptBtAddress kept = KeptBtAddressInDirectory(state.Path());
  EXPECT_THAT(kept.Entries(), ElementsAre(Entry{kAddressOfA, kUntold}));
  EXPECT_EQ(kept.FindFor(kBoxB, false), std::nullopt);
  EXPECT_EQ(kept.FindFor(kBoxB, true), kAddressOfA);
  // Fields a later version may add are passed over.
  std::ofstream(state.Path() / KeptBtAddress::kFileName)
      << "3C05000B0406\tserial=A1B2C3\tkept-at=2026-12-14\n";
  EXPECT_THAT(kept.Entries(),
              ElementsAre(Entry{kAddressOfA, {.serial_number = "A1B2C3", .stable_name = {}}}));
  // The Windows program wrote its lines in text mode.
  std::ofstream(state.Path() / KeptBtAddress::kFileName, std::ios::binary)
      << "3C05000B0406\tserial=A1B2C3\r\n770E000B0406\r\n";
  EXPECT_THAT(kept.Entries(), ElementsAre(Entry{kAddressOfA, {.serial_number = "A1B2C3", .stable_name = {}}},
                                          Entry{kAddressOfB, kUntold}));
}

TEST(KeptBtAddress, WithoutADirectoryKeepsNothing) {
  const KeptBtAddress nowhere = KeptBtAddressInDirectory(std::nullopt);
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
    EXPECT_THAT(KeptBtAddressInDirectory(state.Path()).Entries(), IsEmpty());
  }
  // A damaged line costs only its own entry.
  std::ofstream(state.Path() / KeptBtAddress::kFileName, std::ios::trunc)
      << "3C05000B04G6\n770E000B0406\tserial=Z9Y8X7\n";
  EXPECT_EQ(KeptBtAddressInDirectory(state.Path()).FindFor(kBoxB, false), kAddressOfB);
}

TEST(KeptBtAddress, ADirectoryThatCannotBeMadeKeepsNothingAndSaysNothing) {
  const TemporaryDirectory home;
  std::ofstream(home.Path() / "state") << "a file where the directory would go";
  const KeptBtAddress blocked = KeptBtAddressInDirectory(home.Path() / "state" / "tolvarine");
  blocked.Keep(kAddressOfA, kBoxA);
  EXPECT_THAT(blocked.Entries(), IsEmpty());
}

// A store of the program's own (the web page's browser storage): the same lines go through it, and a program
// that cannot tell boxes apart holds only the latest box's address, so no box takes an older cut's.
TEST(KeptBtAddress, KeepsItsLinesInTheStoreTheProgramGivesHoldingAsManyBoxesAsItSays) {
  class TextInMemory final : public KeptText {
   public:
    explicit TextInMemory(std::string& text) : text_(text) {}
    [[nodiscard]] std::string Load() const override { return text_; }
    void Store(std::string_view text) override { text_ = text; }

   private:
    std::string& text_;
  };
  std::string text;
  const KeptBtAddress one_box(std::make_unique<TextInMemory>(text), /*most_entries=*/1);
  one_box.Keep(kAddressOfA, kUntold);
  EXPECT_EQ(text, "3C05000B0406\n");
  one_box.Keep(kAddressOfB, kUntold);
  EXPECT_EQ(text, "770E000B0406\n");
  EXPECT_EQ(KeptBtAddress(std::make_unique<TextInMemory>(text)).FindFor(kUntold, true), kAddressOfB);
  EXPECT_EQ(one_box.FindFor(kUntold, false), std::nullopt);
  one_box.Forget(kAddressOfB, kUntold);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace tolvarine
