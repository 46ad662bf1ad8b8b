#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "firmware/bt_info_record.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "firmware/update_command.h"
#include "sim/factory_flash.h"
#include "support/found_box.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::test_support {

using Bytes = std::vector<std::uint8_t>;

// A frame as it went out on the box's port, with the line's rate then.
struct SentFrame {
  Bytes bytes;
  std::uint32_t baud = 0;
  friend bool operator==(const SentFrame&, const SentFrame&) = default;
};

// The box's flash holds what a good update leaves: blocks 0 to 252 of the image, the record for `address` at
// 0xFD000 and the rest erased.
inline ::testing::AssertionResult FlashHoldsUpdate(std::span<const std::uint8_t> flash,
                                                   const FirmwareImage& image,
                                                   const BtAddressBytes& address) {
  for (int k = 0; k < kProgramBlockCount; ++k) {
    const auto block = image.Block(k);
    if (!std::equal(block.begin(), block.end(), flash.begin() + k * kImageBlockSize)) {
      return ::testing::AssertionFailure() << "block " << k << " differs from the image";
    }
  }
  const BtInfoRecordBytes record = BuildBtInfoRecord(address);
  if (!std::equal(record.begin(), record.end(), flash.begin() + kBtInfoAddress)) {
    return ::testing::AssertionFailure() << "the record at 0xFD000 is not the one for the address";
  }
  if (!std::all_of(flash.begin() + 0xFE000, flash.end(), [](std::uint8_t b) { return b == 0xFF; })) {
    return ::testing::AssertionFailure() << "0xFE000 to 0xFFFFF is not erased";
  }
  return ::testing::AssertionSuccess();
}

// Runs Update Firmware with OK on the warning; answers the result dialog's text.
inline std::string UpdateWithOk(DeviceSession& session, const FirmwareImage& image,
                                const UpdateServices& services = {}) {
  ui::HeadlessHost host;
  std::string result_text;
  host.Expect(kUpdateWarningTemplate,
              [](ui::HeadlessDialog& dialog) { EXPECT_TRUE(dialog.Click(kUpdateWarningOkButton)); });
  host.Expect(kUpdateResultTemplate, [&result_text](ui::HeadlessDialog& dialog) {
    result_text = dialog.Text(kResultText);
    EXPECT_TRUE(dialog.PressEnter());
    EXPECT_EQ(dialog.Result(), ui::kIdOk);
  });
  UpdateFirmware(session, host, image, services);
  EXPECT_TRUE(host.Problems().empty());
  EXPECT_EQ(host.PendingScripts(), 0);
  return result_text;
}

// A found box to update, with what an update's tests look at.
struct UpdateFixture : FoundBox {
  explicit UpdateFixture(const sim::BoxConfig& config = {})
      : FoundBox(config), box_address(config.bt_address) {}

  [[nodiscard]] std::vector<SentFrame> Sent() const {
    std::vector<SentFrame> sent;
    for (const sim::WriteRecord& record : sim.driver.WriteLog(sim.port_name)) {
      sent.push_back({record.sent, record.baud});
    }
    return sent;
  }

  // A fault for the box's frames of one kind: from the first-th such frame, count of them (0: all).
  void Fault(sim::FrameKind kind, sim::FrameFault fault, std::size_t first = 1, std::size_t count = 0) {
    sim.box.Faults().rules.push_back(
        {.match = {.kind = kind, .first = first, .count = count}, .fault = std::move(fault)});
  }

  [[nodiscard]] ::testing::AssertionResult FlashHoldsUpdate(const FirmwareImage& image,
                                                            const BtAddressBytes& address) {
    return test_support::FlashHoldsUpdate(sim.BoxNow().Flash().Contents(), image, address);
  }

  BtAddressBytes box_address;
};

}  // namespace tolvarine::test_support
