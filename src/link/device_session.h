#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "link/box_identity.h"
#include "link/command_channel.h"
#include "link/serial_link.h"
#include "log/message_log.h"
#include "platform/clock.h"
#include "platform/port_registry.h"
#include "platform/serial_port.h"

namespace tolvarine {

// Everything the program knows about one connected box between commands: the serial link, the reply and
// sequence state of the frames, the firmware version and the Bluetooth address. One object per box, so
// several boxes (and tests) can run side by side.
class DeviceSession {
 public:
  static constexpr std::array<std::uint8_t, 6> kInitialBtAddress = {0x00, 0x01, 0x00, 0x0B, 0x04, 0x06};

  DeviceSession(platform::SerialDriver& serial_driver, platform::PortRegistry& port_registry,
                platform::Clock& system_clock, MessageLog& message_log)
      : log(message_log),
        clock(system_clock),
        registry(port_registry),
        link(serial_driver, message_log),
        channel(link, message_log) {}

  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // Opens the box's port when none is open; what comes of it shows in the exchange that follows.
  void EnsurePortOpen() {
    if (!link.IsOpen()) {
      link.OpenDevicePort();
    }
  }

  MessageLog& log;
  platform::Clock& clock;
  platform::PortRegistry& registry;
  SerialLink link;
  CommandChannel channel;
  // Told how a long operation advances (the flash write: blocks written so far of the blocks to write), for a
  // program that shows progress; the core itself prints nothing. Empty: nobody listens.
  std::function<void(int done, int total)> progress;
  // Told how the whole programming of an update advances (the erase, the write, the verification) in steps
  // done of all, for a window's progress bar: the erase alone takes seconds. Empty: nobody listens.
  std::function<void(int done, int total)> programming_progress;

  // The box's firmware version as three hexadecimal digits (0x704 for 7.04); 0 until first read.
  std::int32_t device_version = 0;
  // Least significant byte first, as the box's flash and HCI keep it.
  std::array<std::uint8_t, 6> bt_address = kInitialBtAddress;
  std::int32_t bt_address_from_device = 0;
  // The address last read from the box's own record during this run. An update cut off after the erase leaves
  // the box without its record; the retries of a later update then keep this address instead of making one
  // up. It belongs to that box alone (bt_address_owner): forgotten when the search finds a box on another
  // port and once the update has written the record back, and not given to a box known to be another.
  std::optional<std::array<std::uint8_t, 6>> bt_address_read_this_run;
  BoxIdentity bt_address_owner;
  // Whether the box's firmware answered the last time it was asked for its version; an update's erase takes
  // the firmware away until the update succeeds. A box that does not answer and has no record shows what a
  // cut update leaves.
  bool firmware_answered = false;
};

}  // namespace tolvarine
