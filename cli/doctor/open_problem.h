#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "cli/doctor/port_checkup.h"

namespace tolvarine::cli {

// The one place that says why a port would not open: for people, what it is (the driver's advice is the
// port's first "to do"); for scripts, the port_problem object ({"kind": ..., "advice": ...}), null for a
// port that opened.
std::string OpenProblemText(const OpenOutcome& outcome);
nlohmann::ordered_json PortProblemReport(const OpenOutcome& outcome);

}  // namespace tolvarine::cli
