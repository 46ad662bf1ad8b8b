#pragma once

#include "link/box_bt_address.h"
#include "link/box_firmware.h"
#include "link/command_channel.h"
#include "link/progress_listeners.h"
#include "link/serial_link.h"
#include "log/message_log.h"
#include "platform/clock.h"
#include "platform/port_registry.h"
#include "platform/serial_port.h"

namespace tolvarine {

// Everything the program knows about one connected box between commands: the serial link, the reply and
// sequence state of the frames, the box's firmware and its Bluetooth address. One object per box, so several
// boxes (and tests) can run side by side.
class DeviceSession {
 public:
  DeviceSession(platform::SerialDriver& serial_driver, platform::PortRegistry& port_registry,
                platform::Clock& system_clock, MessageLog& message_log)
      : log_(message_log),
        clock_(system_clock),
        registry_(port_registry),
        link_(serial_driver, message_log),
        channel_(link_, message_log) {}

  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // Opens the box's port when none is open; what comes of it shows in the exchange that follows.
  void EnsurePortOpen() {
    if (!link_.IsOpen()) {
      link_.OpenDevicePort();
    }
  }

  [[nodiscard]] BoxFirmware& Firmware() { return firmware_; }
  [[nodiscard]] const BoxFirmware& Firmware() const { return firmware_; }
  [[nodiscard]] BoxBtAddress& BtAddress() { return bt_address_; }
  [[nodiscard]] const BoxBtAddress& BtAddress() const { return bt_address_; }
  [[nodiscard]] BtAddressReadThisRun& AddressReadThisRun() { return address_read_this_run_; }
  [[nodiscard]] ProgressListeners& Progress() { return progress_; }
  [[nodiscard]] const ProgressListeners& Progress() const { return progress_; }

  // What every command reports into.
  [[nodiscard]] MessageLog& Log() const { return log_; }
  [[nodiscard]] platform::Clock& Clock() const { return clock_; }
  // The ports the search goes through.
  [[nodiscard]] platform::PortRegistry& Registry() const { return registry_; }
  [[nodiscard]] SerialLink& Link() { return link_; }
  [[nodiscard]] const SerialLink& Link() const { return link_; }
  // The frames exchanged with the box's firmware over the link.
  [[nodiscard]] CommandChannel& Channel() { return channel_; }
  [[nodiscard]] const CommandChannel& Channel() const { return channel_; }

 private:
  MessageLog& log_;
  platform::Clock& clock_;
  platform::PortRegistry& registry_;
  SerialLink link_;
  CommandChannel channel_;
  BoxFirmware firmware_;
  BoxBtAddress bt_address_;
  BtAddressReadThisRun address_read_this_run_;
  ProgressListeners progress_;
};

}  // namespace tolvarine
