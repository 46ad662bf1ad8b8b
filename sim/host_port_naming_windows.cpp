#include "sim/port_naming.h"

namespace tolvarine::sim {

PortNaming HostPortNaming() {
  return WindowsPortNaming();
}

}  // namespace tolvarine::sim
