// The flash programming, every frame acknowledged but the checksum frames, whose replies are the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/firmware_image.h"
#include "firmware/flash_programming.h"
#include "link/device_command.h"
#include "session_on_fuzzed_box.h"

namespace {

bool IsChecksumFrame(std::span<const std::uint8_t> frame) {
  tolvarine::FrameBuffer checksum{};
  const std::size_t length = tolvarine::BuildFrame(tolvarine::DeviceCommand::FlashCrc, {}, checksum);
  return frame.size() == length && std::equal(frame.begin(), frame.end(), checksum.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarine::fuzz::SessionOnFuzzedBox box(std::span(data, size), [](std::span<const std::uint8_t> frame) {
    return IsChecksumFrame(frame) ? std::nullopt : std::optional(tolvarine::fuzz::Bytes{0x04, 0x0E, 0x04});
  });
  box.session.Link().OpenDevicePort();
  static_cast<void>(tolvarine::ProgramFlash(box.session, tolvarine::CarriedFirmwareImage()));
  return 0;
}
