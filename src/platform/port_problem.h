#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvarine::platform {

// Why a port will not open, or may not be used now. The platform decides it once, from what the system
// tells; every host shows it in its own way (platform/port_problem_text.h has the sentences).
enum class PortProblemKind : std::uint8_t {
  None,
  Absent,          // no such port: unplugged, or a name no device has
  NotASerialPort,  // the name exists but is no serial device
  NoPermission,    // this user may not open it
  Busy,            // another program has it open, or has claimed it
  DriverError,     // the system or the port's driver failed (an I/O error, a device that will not configure)
  BusyOrDriverError,  // one of the two, and the system does not tell which (a browser's NetworkError)
};

// The device file's owner and permissions, and where this user stands with its group.
struct PortAccess {
  std::string owner;       // user name, or the number when the system names none
  std::string group;       // group name, or the number
  std::uint32_t mode = 0;  // permission bits (0660)
  // The group's bits let a member read and write it, and the group is one a user may sensibly join (not
  // root's own): only then is joining it advice.
  bool group_grants_access = false;
  bool user_in_group = false;     // the group database lists this user in it (or as its primary group)
  bool process_in_group = false;  // this program runs with the group; false with user_in_group: log in again
};

// A USB device's vendor and product ids, four lower-case hexadecimal digits each ("10c4", "ea60").
struct UsbIds {
  std::string vendor;
  std::string product;

  friend bool operator==(const UsbIds&, const UsbIds&) = default;
};

// Who holds a port, as far as the system tells.
struct PortHolder {
  enum class Kind : std::uint8_t {
    Program,    // a process this user may see
    Service,    // a service known to grab serial ports (a modem manager, a braille display driver)
    OtherUser,  // a program this user may not see (another user's, or the system's)
  };
  Kind kind = Kind::Program;
  std::string name;      // the process's name ("picocom") or the service's; empty when not seen
  std::int64_t pid = 0;  // 0 when not known
  bool claimed = false;  // it holds the port's lock, not only an open descriptor

  friend bool operator==(const PortHolder&, const PortHolder&) = default;
};

struct PortProblem {
  PortProblemKind kind = PortProblemKind::None;
  std::string port;                  // the device path or port name it is about
  std::optional<PortAccess> access;  // NoPermission, when the system told the file's owner and mode
  std::optional<UsbIds> usb;  // the port's USB adapter, for a rule that grants it to the desktop's user
  // Busy: who holds it, those known first; empty when the system names no one. NoPermission or Absent: a
  // service that would take the port (it runs, and grabs ports like this one), as a warning.
  std::vector<PortHolder> holders;
  std::string system_error;     // the system's own words ("Input/output error", "Windows error 31")
  std::int64_t error_code = 0;  // errno, or the Windows error code; 0 when none

  [[nodiscard]] bool Present() const { return kind != PortProblemKind::None; }
};

}  // namespace tolvarine::platform
