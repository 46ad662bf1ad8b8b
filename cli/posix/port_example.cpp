#include "cli/port_example.h"

namespace tolvarine::cli {

const char* PortExample() {
  return "/dev/ttyUSB0";
}

}  // namespace tolvarine::cli
