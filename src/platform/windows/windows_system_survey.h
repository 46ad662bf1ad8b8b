#pragma once

#include "platform/system_survey.h"

namespace tolvarine::platform::windows {

// The Windows machine around its comm ports: the system's own version (not the one a program's manifest
// lets it see), and wine's where the program runs under it. Windows has no port takers to know of, and the
// registry's port list already tells the device behind each port.
class WindowsSystemSurvey final : public SystemSurvey {
 public:
  [[nodiscard]] std::string SystemVersion() override;
  [[nodiscard]] std::vector<PortTaker> PortTakers() override { return {}; }
  [[nodiscard]] PortSurroundings Surroundings(const std::string& /*port_name*/,
                                              const PortDetails& /*details*/) override {
    return {};
  }
};

}  // namespace tolvarine::platform::windows
