#pragma once

#include <string>

namespace tolvarine {

namespace platform {
class PortRegistry;
}

// What the system tells of a box's port that tells one box from another, as far as it tells anything: empty
// facts where it does not (a pseudo-terminal, a system that lists only names).
struct BoxIdentity {
  std::string serial_number;  // the USB device's serial number
  std::string stable_name;    // a name of the port that follows the device (a /dev/serial/by-id link)

  [[nodiscard]] bool Empty() const { return serial_number.empty() && stable_name.empty(); }
  friend bool operator==(const BoxIdentity&, const BoxIdentity&) = default;
};

BoxIdentity IdentifyBox(platform::PortRegistry& registry, const std::string& port_name);

enum class SameBox { Yes, No, CannotTell };

// Serial numbers decide when both boxes have one. Otherwise two different stable names tell two boxes apart,
// but equal ones prove nothing: boxes without a serial number have the same link names.
SameBox CompareBoxes(const BoxIdentity& a, const BoxIdentity& b);

}  // namespace tolvarine
