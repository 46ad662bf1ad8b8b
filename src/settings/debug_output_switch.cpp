#include "settings/debug_output_switch.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/device_session.h"

namespace tolvarine {
namespace {

// More debug output than this after "/d" means the box is chattering: switch it off and drain the input
// before the first parameter reply has to be found in it.
constexpr std::size_t kChatterLimit = 50;
constexpr std::size_t kDrainReadSize = 256;
constexpr int kDrainReads = 10;

using ReadBuffer = std::array<std::uint8_t, kDrainReadSize>;

}  // namespace

void DebugOutputSwitch::SwitchOn() {
  session_.Channel().SendReportingFailure(DeviceCommand::DebugOn);
  ReadBuffer discarded{};
  if (session_.Link().ReadPort(discarded).count > kChatterLimit) {
    SwitchOffAndDrain();
  }
}

bool DebugOutputSwitch::SwitchOffIfTalking() {
  if (switched_off_) {
    return false;
  }
  // A short reply closes the link; the output goes on all the same and is heard on the port opened again.
  session_.EnsurePortOpen();
  // What is left of earlier replies is no sign of output: only bytes that arrive now count. One read as long
  // as the first one after "/d" (about a quarter of a second on a quiet line): running output comes at far
  // shorter gaps.
  session_.Link().DiscardInput();
  ReadBuffer discarded{};
  if (session_.Link().ReadPort(discarded).count == 0) {
    return false;
  }
  SwitchOffAndDrain();
  return true;
}

// Everything read here is thrown away.
void DebugOutputSwitch::SwitchOffAndDrain() {
  switched_off_ = true;
  session_.Channel().SendReportingFailure(DeviceCommand::DebugOff);
  ReadBuffer discarded{};
  for (int read = 0; read < kDrainReads; ++read) {
    if (session_.Link().ReadPort(discarded).count == 0) {
      break;
    }
  }
}

}  // namespace tolvarine
