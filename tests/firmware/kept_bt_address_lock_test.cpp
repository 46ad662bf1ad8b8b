// Several programs keep and forget boxes' addresses in the one file at once (the desktop program and command
// lines updating many boxes): the test starts itself again as such programs, side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "firmware/kept_bt_address.h"
#include "platform/utf8_path.h"
#include "support/system_parts.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using test_support::SystemTextFiles;
using ::testing::UnorderedElementsAreArray;

constexpr std::string_view kWorkerFlag = "--keep-and-forget";
constexpr int kWorkers = 4;
constexpr int kRounds = 40;

BtAddressBytes AddressOf(int worker, int round, bool passing) {
  return {static_cast<std::uint8_t>(worker),
          static_cast<std::uint8_t>(round),
          passing ? std::uint8_t{1} : std::uint8_t{0},
          0x0B,
          0x04,
          0x06};
}

BoxIdentity BoxOf(int worker, bool passing) {
  return {.serial_number = (passing ? "passing-" : "staying-") + std::to_string(worker), .stable_name = {}};
}

// One program's part: each round it keeps a new address for its own box, and keeps and forgets another box's
// (an update that cut and one that then succeeded). What stays is its box's last address.
int KeepAndForget(const std::filesystem::path& state, int worker) {
  const KeptBtAddress kept(state, &SystemTextFiles());
  for (int round = 0; round < kRounds; ++round) {
    kept.Keep(AddressOf(worker, round, false), BoxOf(worker, false));
    kept.Keep(AddressOf(worker, round, true), BoxOf(worker, true));
    kept.Forget(AddressOf(worker, round, true), BoxOf(worker, true));
  }
  return 0;
}

TEST(KeptBtAddressShared, ProgramsKeepingAndForgettingAtOnceLoseNoEntry) {
  const test_support::TemporaryDirectory state;
  std::vector<std::vector<std::string>> workers;
  std::vector<KeptBtAddress::Entry> expected;
  for (int worker = 0; worker < kWorkers; ++worker) {
    workers.push_back(
        {std::string(kWorkerFlag), platform::Utf8FromPath(state.Path()), std::to_string(worker)});
    expected.push_back({.address = AddressOf(worker, kRounds - 1, false), .box = BoxOf(worker, false)});
  }
  EXPECT_EQ(test_support::RunSideBySide(test_support::ThisProgram(), workers), std::vector<int>(kWorkers, 0));

  EXPECT_THAT(KeptBtAddress(state.Path(), &SystemTextFiles()).Entries(), UnorderedElementsAreArray(expected));
  // Nothing written aside is left behind: the file and its lock file alone.
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(state.Path())) {
    names.push_back(platform::Utf8FromPath(item.path().filename()));
  }
  EXPECT_THAT(names, UnorderedElementsAreArray({std::string(KeptBtAddress::kFileName),
                                                std::string(KeptBtAddress::kFileName) + ".lock"}));
}

}  // namespace
}  // namespace tolvarine

// The test program, or with --keep-and-forget STATE N one of the programs it starts.
int main(int argc, char** argv) {
  if (argc == 4 && argv[1] == tolvarine::kWorkerFlag) {
    return tolvarine::KeepAndForget(tolvarine::platform::PathFromUtf8(argv[2]), std::stoi(argv[3]));
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
