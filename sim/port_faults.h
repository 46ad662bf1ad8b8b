#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/serial_port.h"

namespace tolvarine::sim {

enum class WriteFault : std::uint8_t {
  None,
  NoWaitEvent,     // the wait cannot be set up: nothing sent
  Fails,           // the write reports an error: nothing sent
  NeverCompletes,  // nothing is sent, and the caller waits its full wait (a driver that ignores time-outs)
  Stalls,          // the line takes nothing: the port's write time-outs end the write, or the wait first
  Short,           // only short_count bytes are sent, and the write reports that count
};

struct WriteFaultPlan {
  WriteFault fault = WriteFault::None;
  std::size_t short_count = 0;
};

// Decides the fault of a write from its number (1 for the first write on this port, counted over every
// opening) and its bytes.
using WriteFaultRule =
    std::function<WriteFaultPlan(std::size_t write_number, std::span<const std::uint8_t> data)>;
// Decides the error a read ends with (None, NoWaitEvent or Failed) from its number, counted like the writes.
using ReadFaultRule = std::function<platform::IoError(std::size_t read_number)>;

// What goes wrong with one port, operation by operation. Empty rules and false flags: everything works.
struct PortFaults {
  std::optional<platform::OpenError> open_error;  // e.g. Busy: held by another program
  // What that failed open reports, where the system tells less than the error (a browser's NetworkError:
  // held, or a driver's failure, such as an adapter pulled out).
  std::optional<platform::PortProblemKind> open_problem;
  std::optional<platform::PortHolder> claimed_by;          // another program has claimed the port
  std::optional<platform::PortHolder> open_without_claim;  // another program has it open, unclaimed
  bool get_settings_fails = false;
  bool set_settings_fails = false;  // the port keeps its previous line settings
  bool set_timeouts_fails = false;
  bool watch_for_input_fails = false;
  WriteFaultRule write;
  ReadFaultRule read;
};

WriteFaultRule FaultOnWriteNumber(std::size_t write_number, WriteFaultPlan plan);
WriteFaultRule FaultOnEveryWrite(WriteFaultPlan plan);
// Writes that begin with these bytes, e.g. one frame kind.
WriteFaultRule FaultOnWritesStartingWith(std::vector<std::uint8_t> prefix, WriteFaultPlan plan);
ReadFaultRule FaultOnEveryRead(platform::IoError error);

}  // namespace tolvarine::sim
