#pragma once

#include <string>

#include "sim/box.h"
#include "sim/box_config.h"
#include "sim/port_naming.h"
#include "sim/sim_registry.h"
#include "sim/virtual_clock.h"
#include "sim/virtual_serial_driver.h"

namespace tolvarine::sim {

// A simulated machine with one box, ready for the link layer: the box on `port_name`, the registry listing
// that port, everything on one virtual clock. Hand driver, registry and clock to the code under test; add
// more ports to the driver and the registry as a test needs. Ports are named as on the host system unless
// the test asks for another naming.
struct SimulatedSetup {
  explicit SimulatedSetup(BoxConfig config = {}, std::string box_port = "COM5",
                          const PortNaming& naming = HostPortNaming())
      : port_name(std::move(box_port)),
        driver(clock, naming.device_path),
        registry(naming.scan_names()),
        box(driver.AttachBox(port_name, std::move(config))) {
    registry.AddPort(port_name);
  }

  // The box as of the clock's instant, for inspection between operations (not while another thread uses it).
  Box& BoxNow() {
    box.AdvanceTo(clock.Now());
    return box;
  }

  std::string port_name;
  VirtualClock clock;
  VirtualSerialDriver driver;
  SimPortRegistry registry;
  Box& box;
};

}  // namespace tolvarine::sim
