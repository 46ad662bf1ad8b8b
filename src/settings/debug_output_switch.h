#pragma once

namespace tolvarine {

class DeviceSession;

// The box's debug output around the settings reads. "/d" goes out first, as the box's owners have always
// seen it; a box that answers it with a burst is switched off at once, but a box whose output starts a
// little later (its firmware, or a USB adapter's latency timer) shows little or nothing in that first read.
// Such output is found by listening, and switched off before it spoils a reply or outlives the command:
// the program never leaves running the output it switched on.
class DebugOutputSwitch {
 public:
  explicit DebugOutputSwitch(DeviceSession& session) : session_(session) {}

  // "/d" and one read; more than 50 bytes in it: "/q" and the input drained.
  void SwitchOn();
  // Listens once, sending nothing; output still arriving that this program has not yet switched off gets
  // "/q" and the input drained. True when it did that now: a read spoilt by the output is worth repeating.
  bool SwitchOffIfTalking();

 private:
  void SwitchOffAndDrain();

  DeviceSession& session_;
  bool switched_off_ = false;
};

}  // namespace tolvarine
