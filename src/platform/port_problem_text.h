#pragma once

#include <string>
#include <vector>

#include "platform/port_problem.h"

namespace tolvarine::platform {

// What the user reads about a port problem: the first sentence says what is wrong with which port, the
// others what to do about it. Empty for no problem. Each sentence fits a message log line.
std::vector<std::string> ExplainPortProblem(const PortProblem& problem);

// Who holds a port, in a few words: "picocom (pid 4242)", "a program of another user".
std::string HolderText(const PortHolder& holder);

// The udev rule that lets the user at the desktop open the port: by the adapter's USB ids where known,
// otherwise by the device's kernel name (taken from `port`, a device path).
std::string UaccessRule(const std::optional<UsbIds>& usb, const std::string& port);

// The kind as one word for scripts: "absent", "not_a_serial_port", "no_permission", "busy", "driver_error",
// "busy_or_driver_error".
const char* PortProblemKindWord(PortProblemKind kind);
const char* HolderKindWord(PortHolder::Kind kind);

}  // namespace tolvarine::platform
