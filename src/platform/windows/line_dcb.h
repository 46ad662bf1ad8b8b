#pragma once

#include <windows.h>

#include "platform/serial_port.h"

namespace tolvarine::platform::windows {

// The line settings as a device-control block says them.
LineSettings LineSettingsFromDcb(const DCB& dcb);

// `current` with the rate, byte size, parity and stop bits of `settings`, made binary-clean: no software flow
// control, no character replacement or stripping, no abort on error. The modem-control lines and hardware
// flow control keep what `current` has, unless `settings` asks for the other RTS/CTS handshake.
DCB ApplyLineSettings(const LineSettings& settings, DCB current);

// Whether the port took what was asked: some drivers (wine's among them) accept a rate they cannot set and
// quietly fall back to another, which only reading the state back shows.
bool SettingsTook(const DCB& wanted, const DCB& actual);

}  // namespace tolvarine::platform::windows
