#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::platform {

// A program that takes serial ports for its own use while it runs (a modem manager that probes new ports
// with modem commands, a braille display driver that claims the USB adapters its displays are built on).
struct PortTaker {
  std::string name;  // as the process list names it ("ModemManager")
  bool running = false;
};

// What one running port taker would do with one port.
struct TakerVerdict {
  std::string name;
  std::optional<bool> would_take;  // nullopt when the system does not tell
  std::string reason;              // why it would, would not, or may
  std::string advice;              // what to do about it; empty when it leaves the port alone
};

// What else on the machine bears on one port.
struct PortSurroundings {
  std::vector<TakerVerdict> takers;          // one per port taker that runs
  std::optional<unsigned> latency_timer_ms;  // the USB adapter's latency timer, where its driver has one
};

// What the system around the serial ports tells, for a diagnosis of the machine. Nothing here opens a port,
// and nothing names the machine, its user or their files.
class SystemSurvey {
 public:
  virtual ~SystemSurvey() = default;

  // The operating system and its version ("Linux 6.1.0-18-amd64 x86_64, Debian GNU/Linux 12 (bookworm)").
  [[nodiscard]] virtual std::string SystemVersion() = 0;
  // The port takers this system is known to have, running or not; none where there are none to know of.
  [[nodiscard]] virtual std::vector<PortTaker> PortTakers() = 0;
  // Of a port by the name the registry or the user gives it, with what the registry told of it.
  [[nodiscard]] virtual PortSurroundings Surroundings(const std::string& port_name,
                                                      const PortDetails& details) = 0;
};

}  // namespace tolvarine::platform
