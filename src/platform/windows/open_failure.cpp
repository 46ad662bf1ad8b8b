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

PortProblem DiagnoseOpenFailure(std::uint32_t error_code, std::string_view device_path,
                                AccessDeniedMeans meaning) {
  PortProblem problem{.kind = PortProblemKind::DriverError,
                      .port = std::string(PortNameOfPath(device_path)),
                      .system_error = "Windows error " + std::to_string(error_code),
                      .error_code = error_code};
  switch (error_code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      problem.kind = PortProblemKind::Absent;
      break;
    case ERROR_ACCESS_DENIED:
      if (meaning == AccessDeniedMeans::NoPermission) {
        problem.kind = PortProblemKind::NoPermission;
        problem.system_error += ": under wine, the Linux user may not open the device behind the port";
      } else {
        problem.kind = PortProblemKind::Busy;
      }
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      problem.kind = PortProblemKind::Busy;
      break;
    default:
      break;
  }
  return problem;
}

}  // namespace tolvarine::platform::windows
