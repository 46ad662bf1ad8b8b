#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "settings/parameter_id.h"
#include "support/found_box.h"

namespace tolvarine::test_support {

// A found box whose settings the tests read and write.
struct SettingsBench : test_support::FoundBox {
  explicit SettingsBench(const sim::BoxConfig& config = {}) : FoundBox(config) {}

  // Adds a fault for the parameter frames of one kind and id: from the first-th such frame, count of them
  // (0: all).
  void Fault(sim::FrameKind kind, ParameterId id, sim::FrameFault fault, std::size_t first = 1,
             std::size_t count = 0) {
    sim.box.Faults().rules.push_back({.match = {.kind = kind,
                                                .parameter_id = static_cast<std::uint8_t>(id),
                                                .first = first,
                                                .count = count},
                                      .fault = std::move(fault)});
  }

  [[nodiscard]] std::size_t FrameCount(sim::FrameKind kind) const { return Frames(kind).size(); }

  [[nodiscard]] std::uint32_t Sequence() const { return session.Channel().ParameterSequence(); }
  [[nodiscard]] std::int32_t LinkStatus() const { return Code(session.Link().Status()); }
  [[nodiscard]] std::size_t Openings() const { return sim.driver.Port(sim.port_name).open_count; }
};

// The GetParameter reply the box would send, with any value.
inline std::vector<std::uint8_t> ParameterReply(std::uint8_t sequence, ParameterId id, std::uint32_t value) {
  return {'X',
          'S',
          0x07,
          sequence,
          0xEE,
          static_cast<std::uint8_t>(id),
          static_cast<std::uint8_t>(value),
          static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 24)};
}

}  // namespace tolvarine::test_support
