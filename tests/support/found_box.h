#pragma once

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
};

}  // namespace tolvarine::test_support
