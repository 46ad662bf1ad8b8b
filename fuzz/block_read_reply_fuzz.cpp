// The search for the stored Bluetooth record in the block-read reply; the first byte picks the firmware
// version the program believes the box runs (unknown, older than 0x300, current).
#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/firmware_update.h"
#include "session_on_fuzzed_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  constexpr std::int32_t kVersions[] = {0, 0x250, 0x704};
  tolvarine::fuzz::SessionOnFuzzedBox box(std::span(data + 1, size - 1));
  box.session.Firmware().AssumeVersion(kVersions[data[0] % 3]);
  box.session.Link().OpenDevicePort();
  static_cast<void>(tolvarine::ReadStoredBtAddress(box.session));
  return 0;
}
