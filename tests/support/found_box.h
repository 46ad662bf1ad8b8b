#pragma once

#include <vector>

#include "support/session_fixture.h"

namespace tolvarine::test_support {

// A box on the simulated machine and a session that has found it on COM5, as after Check Device: the session
// knows the box's port and takes its firmware version as known, without a frame on the line. `layer` puts a
// driver of the test's own between the session and the port.
struct FoundBox : SessionFixture {
  explicit FoundBox(const sim::BoxConfig& config = {}, const DriverLayer& layer = {})
      : SessionFixture(config, "COM5", sim::HostPortNaming(), layer) {
    session.Link().SetPortName(sim.port_name);
    session.Firmware().AssumeVersion(config.firmware_version);
  }

  // The frames of one kind the box heard (whether or not it answered), in order.
  [[nodiscard]] std::vector<sim::Frame> Frames(sim::FrameKind kind) const {
    std::vector<sim::Frame> frames;
    for (const sim::FrameRecord& record : sim.box.FrameLog()) {
      if (record.frame.kind == kind) {
        frames.push_back(record.frame);
      }
    }
    return frames;
  }
};

}  // namespace tolvarine::test_support
