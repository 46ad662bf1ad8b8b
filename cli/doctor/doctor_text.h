#pragma once

#include <string>
#include <string_view>

#include "cli/doctor/port_checkup.h"

namespace tolvarine::cli {

// doctor's findings for people, as it prints them and as --report writes them: the program's and the
// system's versions, the port takers, one block per port, and the verdict.
std::string DoctorText(const MachineCheckup& machine, std::string_view program_version);

}  // namespace tolvarine::cli
