#pragma once

#include "platform/port_registry.h"

namespace tolvarine::platform::web {

// The ports this page has been granted ("Port 1", "Port 2", ...), and, when none of them answers, the port
// the user picks in the browser's chooser: the search's scan of every possible port, on the web.
class WebSerialRegistry final : public PortRegistry {
 public:
  PortListing ListPorts() override;
  std::vector<std::string> FallbackScanNames() override;
};

}  // namespace tolvarine::platform::web
