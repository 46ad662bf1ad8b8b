#include "platform/windows/open_failure.h"

#include <windows.h>

namespace tolvarine::platform::windows {

std::string_view PortNameOfPath(std::string_view device_path) {
  constexpr std::string_view kPrefix = R"(\\.\)";
  if (device_path.starts_with(kPrefix)) {
    device_path.remove_prefix(kPrefix.size());
  }
  return device_path;
}

OpenFailure DescribeOpenFailure(std::uint32_t error_code, std::string_view device_path) {
  const std::string port(PortNameOfPath(device_path));
  switch (error_code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {OpenError::NotFound, "There is no serial port " + port + "; check that the box is plugged in."};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return {OpenError::Busy,
              "Another program is using " + port +
                  " (a terminal program or another copy of this one); close it and try again."};
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return {OpenError::NotFound, port + " is not a valid port name."};
    default:
      return {OpenError::Failed,
              "Cannot open " + port + ": Windows error " + std::to_string(error_code) + "."};
  }
}

}  // namespace tolvarine::platform::windows
