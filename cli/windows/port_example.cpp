#include "cli/port_example.h"

namespace tolvarine::cli {

const char* PortExample() {
  return "COM3";
}

}  // namespace tolvarine::cli
