#include "platform/web/web_serial_registry.h"

#include "platform/web/page_imports.h"
#include "platform/web/web_serial_imports.h"

namespace tolvarine::platform::web {

PortListing WebSerialRegistry::ListPorts() {
  const int count = SuspendOnPage([] { return tolvarine_serial_list(); });
  PortListing listing;
  for (int n = 1; n <= count; ++n) {
    listing.port_names.emplace_back("Port " + std::to_string(n));
  }
  return listing;
}

std::vector<std::string> WebSerialRegistry::FallbackScanNames() {
  return {kChosenPortName};
}

}  // namespace tolvarine::platform::web
