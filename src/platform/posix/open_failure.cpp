#include "platform/posix/open_failure.h"

#include <cerrno>
#include <system_error>

namespace tolvarine::platform::posix {

OpenFailure DescribeOpenFailure(int error_number, std::string_view path, std::string_view group) {
  const std::string where(path);
  switch (error_number) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return {OpenError::NotFound,
              "There is no serial port " + where + "; check that the box is plugged in."};
    case EBUSY:
    case EWOULDBLOCK:
      return {OpenError::Busy, "Another program is using " + where + "; close it and try again (\"fuser " +
                                   where + "\" names it)."};
    case EACCES:
    case EPERM: {
      const std::string owner = group.empty() ? std::string("dialout") : std::string(group);
      return {OpenError::AccessDenied, "No permission to open " + where + ": add yourself to the group " +
                                           owner + " (sudo usermod -aG " + owner +
                                           " $USER), then log in again."};
    }
    case ENOTTY:
    case EISDIR:
      return {OpenError::NotASerialPort, where + " is not a serial port."};
    case ENAMETOOLONG:
      return {OpenError::NameTooLong, "The device path " + where + " is too long."};
    default:
      return {OpenError::Failed,
              "Cannot open " + where + ": " + std::generic_category().message(error_number) + "."};
  }
}

}  // namespace tolvarine::platform::posix
