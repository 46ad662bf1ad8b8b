#pragma once

namespace tolvarine {

class DeviceSession;

namespace platform {
class SerialPort;
}

// The box's debug output, turned on by "/d" and off by "/q": every command that switches it goes through
// here. Each caller keeps its own thresholds for what it reads back, and its own log lines.
class DebugOutput {
 public:
  explicit DebugOutput(DeviceSession& session) : session_(session) {}

  // "/d", one write and no reply read; a failure is logged and recorded.
  void TurnOn();
  // "/q", one write and no reply read; a failure is logged and recorded.
  void TurnOff();
  // "/q" by the exchange rule, opening the port when none is open; false when it could not be written.
  bool TurnOffByExchange();
  // "/q", then the input drained: reads thrown away until one comes back empty, ten at the most.
  void TurnOffAndDrain();
  // Listens once, sending nothing; output still arriving that this program has not yet turned off gets
  // "/q" and the input drained. True when it did that now: a read spoilt by the output is worth repeating.
  bool TurnOffIfTalking();

  // "/d" written straight to a port another worker reads: its outcome neither reported nor
  // recorded, since the session's link may not be touched while that reader runs.
  static void TurnOnUnrecorded(platform::SerialPort& port);

 private:
  DeviceSession& session_;
  bool turned_off_ = false;
};

}  // namespace tolvarine
