#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/device_session.h"
#include "log/message_log.h"
#include "platform/serial_port.h"
#include "sim/sim_bench.h"

namespace tolvarine::test_support {

// Puts a driver of a test's own between the session and the simulated machine's ports.
using DriverLayer = std::function<std::unique_ptr<platform::SerialDriver>(platform::SerialDriver& inner)>;

// A box on a simulated port, and the program's session with it, all on virtual time.
struct SessionFixture {
  explicit SessionFixture(sim::BoxConfig config = {}, std::string port = "COM5",
                          const sim::PortNaming& naming = sim::HostPortNaming(),
                          const DriverLayer& layer = {})
      : sim(std::move(config), std::move(port), naming),
        layered_driver(layer ? layer(sim.driver) : nullptr) {}

  [[nodiscard]] const std::vector<std::string>& Lines() const { return log.Lines(); }
  // The log lines added since `mark` (a LineCount taken earlier).
  [[nodiscard]] std::vector<std::string> LinesSince(int mark) const {
    return {log.Lines().begin() + mark, log.Lines().end()};
  }
  // The bytes of every write on the box's port, in order.
  [[nodiscard]] std::vector<std::vector<std::uint8_t>> Writes() const {
    std::vector<std::vector<std::uint8_t>> writes;
    for (const sim::WriteRecord& record : sim.driver.WriteLog(sim.port_name)) {
      writes.push_back(record.sent);
    }
    return writes;
  }

  sim::SimulatedSetup sim;
  std::unique_ptr<platform::SerialDriver> layered_driver;  // the session's driver when a layer was given
  MessageLog log;
  DeviceSession session{layered_driver ? *layered_driver : sim.driver, sim.registry, sim.clock, log};
};

}  // namespace tolvarine::test_support
