#include "cli/port_problem_report.h"

#include <cstdio>

#include "platform/port_problem_text.h"

namespace tolvarine::cli {
namespace {

std::string ModeText(std::uint32_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

nlohmann::ordered_json PortProblemJson(const platform::PortProblem& problem) {
  nlohmann::ordered_json json = {{"port", problem.port},
                                 {"kind", platform::PortProblemKindWord(problem.kind)},
                                 {"message", platform::ExplainPortProblem(problem)}};
  if (!problem.system_error.empty()) {
    json["system_error"] = problem.system_error;
  }
  if (problem.error_code != 0) {
    json["error_code"] = problem.error_code;
  }
  if (problem.access) {
    const platform::PortAccess& access = *problem.access;
    json["owner"] = access.owner;
    json["group"] = access.group;
    json["mode"] = ModeText(access.mode);
    json["group_grants_access"] = access.group_grants_access;
    json["user_in_group"] = access.user_in_group;
    json["new_login_needed"] = access.group_grants_access && access.user_in_group && !access.process_in_group;
    json["udev_rule"] = platform::UaccessRule(problem.usb, problem.port);
  }
  if (problem.usb) {
    json["usb_id"] = problem.usb->vendor + ":" + problem.usb->product;
  }
  if (!problem.holders.empty()) {
    nlohmann::ordered_json holders = nlohmann::ordered_json::array();
    for (const platform::PortHolder& holder : problem.holders) {
      nlohmann::ordered_json entry = {{"kind", platform::HolderKindWord(holder.kind)}};
      entry["name"] =
          holder.name.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(holder.name);
      entry["pid"] = holder.pid != 0 ? nlohmann::ordered_json(holder.pid) : nlohmann::ordered_json(nullptr);
      entry["claimed"] = holder.claimed;
      holders.push_back(std::move(entry));
    }
    json["holders"] = std::move(holders);
  }
  return json;
}

void ReportPortProblems(const std::vector<platform::PortProblem>& problems, std::ostream& err,
                        nlohmann::ordered_json& report) {
  if (problems.empty()) {
    return;
  }
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const platform::PortProblem& problem : problems) {
    for (const std::string& sentence : platform::ExplainPortProblem(problem)) {
      err << "tolvarine-cli: " << sentence << '\n';
    }
    all.push_back(PortProblemJson(problem));
  }
  err.flush();
  report["port_problem"] = all.front();
  if (all.size() > 1) {
    report["port_problems"] = std::move(all);
  }
}

}  // namespace tolvarine::cli
