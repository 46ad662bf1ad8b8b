#pragma once

#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

struct OpenFailure {
  OpenError error = OpenError::Failed;
  std::string hint;
};

// What an errno from opening, locking or preparing `path` means to the user. `group` is the group that owns
// the device file (empty when unknown), named in the advice for a refused permission.
OpenFailure DescribeOpenFailure(int error_number, std::string_view path, std::string_view group);

}  // namespace tolvarine::platform::posix
