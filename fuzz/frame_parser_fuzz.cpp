// The simulated box's receive loop on any byte stream; a reset now and then, as the firmware's time-out.
#include <cstddef>
#include <cstdint>

#include "sim/frame_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarine::sim::FrameParser parser;
  for (std::size_t i = 0; i < size; ++i) {
    static_cast<void>(parser.Feed(data[i]));
    if (i % 997 == 996) {
      parser.Reset();
    }
  }
  return 0;
}
