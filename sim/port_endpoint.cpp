#include "sim/port_endpoint.h"

namespace tolvarine::sim {

std::uint32_t PortEndpoint::LineRate() const {
  const bool eight_n_one = line.byte_size == 8 && line.parity == platform::Parity::None &&
                           line.stop_bits == platform::StopBits::One;
  return eight_n_one ? line.baud_rate : 0;
}

void PortEndpoint::TakeArrivedBytes(SimTime now) {
  if (!box) {
    return;
  }
  const std::uint32_t rate = LineRate();
  for (const TimedByte& byte : box->TakeOutputUntil(now)) {
    if (!open || !present || byte.baud != rate || received.size() >= kReceiveBufferSize) {
      ++lost_byte_count;
      continue;
    }
    received.push_back(byte);
  }
}

}  // namespace tolvarine::sim
