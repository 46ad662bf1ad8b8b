#pragma once

// A box on the simulated machine and a session that has found it, as after Check Device: its port name is
// known and its firmware version stored.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "link/device_session.h"
#include "log/message_log.h"
#include "settings/parameter_id.h"
#include "sim/sim_bench.h"

namespace tolvarine::test_support {

struct SettingsBench {
  explicit SettingsBench(sim::BoxConfig config = {})
      : firmware_version(config.firmware_version),
        setup(std::move(config)),
        session(setup.driver, setup.registry, setup.clock, log) {
    session.link.SetPortName(setup.port_name);
    session.device_version = firmware_version;
  }

  // Adds a fault for the parameter frames of one kind and id: from the first-th such frame, count of them
  // (0: all).
  void Fault(sim::FrameKind kind, ParameterId id, sim::FrameFault fault, std::size_t first = 1,
             std::size_t count = 0) {
    setup.box.Faults().rules.push_back({.match = {.kind = kind,
                                                  .parameter_id = static_cast<std::uint8_t>(id),
                                                  .first = first,
                                                  .count = count},
                                        .fault = std::move(fault)});
  }

  // The frames of one kind the box heard (whether or not it answered), in order.
  [[nodiscard]] std::vector<sim::Frame> Frames(sim::FrameKind kind) const {
    std::vector<sim::Frame> frames;
    for (const sim::FrameRecord& record : setup.box.FrameLog()) {
      if (record.frame.kind == kind) {
        frames.push_back(record.frame);
      }
    }
    return frames;
  }
  [[nodiscard]] std::size_t FrameCount(sim::FrameKind kind) const { return Frames(kind).size(); }

  [[nodiscard]] const std::vector<std::string>& Lines() const { return log.Lines(); }
  [[nodiscard]] std::uint32_t Sequence() const { return session.channel.ParameterSequence(); }
  [[nodiscard]] std::int32_t LinkStatus() const { return Code(session.link.Status()); }
  [[nodiscard]] std::size_t Openings() const { return setup.driver.Port(setup.port_name).open_count; }

  std::int32_t firmware_version;
  sim::SimulatedSetup setup;
  MessageLog log;
  DeviceSession session;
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
