#pragma once

#include <cstdint>
#include <span>

#include "fuzzed_box.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "platform/single_port_registry.h"

namespace tolvarine::fuzz {

// A program session whose box is the fuzzer's input, found on its port already.
struct SessionOnFuzzedBox {
  explicit SessionOnFuzzedBox(std::span<const std::uint8_t> input, FuzzedReplies::FixedReply fixed = {})
      : replies(input, std::move(fixed)) {
    session.Link().SetPortName("fuzzed");
  }

  FuzzedReplies replies;
  FuzzedDriver driver{replies};
  platform::SinglePortRegistry registry{"fuzzed"};
  InstantClock clock;
  MessageLog log;
  DeviceSession session{driver, registry, clock, log};
};

}  // namespace tolvarine::fuzz
