#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "platform/port_problem.h"

namespace tolvarine::cli {

// A port problem for scripts: its kind, port and sentences, and the facts that apply to it.
nlohmann::ordered_json PortProblemJson(const platform::PortProblem& problem);

// Tells the user, on `err`, what kept ports from the run, and puts it into the run's report: the first
// problem as "port_problem" and, when there are several, all of them as "port_problems".
void ReportPortProblems(const std::vector<platform::PortProblem>& problems, std::ostream& err,
                        nlohmann::ordered_json& report);

}  // namespace tolvarine::cli
