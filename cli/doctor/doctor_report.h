#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "cli/doctor/port_checkup.h"

namespace tolvarine::cli {

// doctor's findings for scripts, what --json prints under "doctor".
nlohmann::ordered_json DoctorReport(const MachineCheckup& machine, std::string_view program_version);

}  // namespace tolvarine::cli
