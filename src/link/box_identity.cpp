#include "link/box_identity.h"

#include <algorithm>

#include "platform/port_registry.h"

namespace tolvarine {

BoxIdentity IdentifyBox(platform::PortRegistry& registry, const std::string& port_name) {
  const platform::PortDetails details = registry.Describe(port_name);
  BoxIdentity identity{.serial_number = details.serial_number, .stable_name = {}};
  // The first in sorted order: the system lists the links in no order of its own.
  if (!details.stable_paths.empty()) {
    identity.stable_name = *std::min_element(details.stable_paths.begin(), details.stable_paths.end());
  }
  return identity;
}

SameBox CompareBoxes(const BoxIdentity& a, const BoxIdentity& b) {
  if (!a.serial_number.empty() && !b.serial_number.empty()) {
    return a.serial_number == b.serial_number ? SameBox::Yes : SameBox::No;
  }
  if (!a.stable_name.empty() && !b.stable_name.empty() && a.stable_name != b.stable_name) {
    return SameBox::No;
  }
  return SameBox::CannotTell;
}

}  // namespace tolvarine
