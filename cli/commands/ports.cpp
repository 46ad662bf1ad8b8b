// ports: the serial ports the search tries, in its order, with what the system knows of each; --probe also
// probes each one as the search does. Without --probe nothing is opened.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_outcomes.h"
#include "cli/commands/commands.h"
#include "cli/port_problem_report.h"
#include "link/device_search.h"
#include "link/device_session.h"
#include "platform/port_problem_text.h"
#include "platform/port_registry.h"

namespace tolvarine::cli {
namespace {

// A fact for the line: key=value, the value quoted when it holds a blank.
std::string Fact(const char* key, const std::string& value) {
  const bool quoted = value.find(' ') != std::string::npos;
  return std::string(" ") + key + "=" + (quoted ? "\"" + value + "\"" : value);
}

std::string PortLine(const std::string& name, const platform::PortDetails& details) {
  std::string line = name;
  const std::pair<const char*, const std::string*> facts[] = {{"device", &details.device},
                                                              {"driver", &details.driver},
                                                              {"usb", &details.usb_id},
                                                              {"serial", &details.serial_number},
                                                              {"manufacturer", &details.manufacturer},
                                                              {"product", &details.product}};
  for (const auto& [key, value] : facts) {
    if (!value->empty()) {
      line += Fact(key, *value);
    }
  }
  for (const std::string& path : details.stable_paths) {
    line += Fact("by-id", path);
  }
  return line;
}

nlohmann::ordered_json PortReport(const std::string& name, const platform::PortDetails& details) {
  return {{"name", name},
          {"device", details.device},
          {"driver", details.driver},
          {"usb_id", details.usb_id},
          {"serial_number", details.serial_number},
          {"manufacturer", details.manufacturer},
          {"product", details.product},
          {"stable_paths", details.stable_paths}};
}

class PortsCommand final : public Command {
 public:
  [[nodiscard]] bool WorksOnTheBox() const override { return false; }

  void AddOptions(CLI::App& subcommand) override {
    subcommand.add_flag("--probe", probe_,
                        "Also probe each port as the search does and\nadd box=yes where a box answers, "
                        "box=no\nwhere none does");
    subcommand.footer(
        "One port a line, in the order the search tries them: the name --port takes, then what the system\n"
        "knows of it (driver, USB vendor:product, serial number, manufacturer, product, the stable by-id\n"
        "paths that lead to it). When none of them answers, the search goes on to the names of its scan\n"
        "(standard error says which). Without --probe no port is opened. Exit code 0 when the list was\n"
        "read.\n"
        "\n"
        "Example:\n"
        "  tolvarine-cli ports --probe");
  }

  int Run(CommandContext& context) override {
    platform::PortRegistry& registry = context.session.Registry();
    const platform::PortListing listing = registry.ListPorts();
    if (listing.status == platform::PortListing::Status::QueryFailed) {
      context.err << "tolvarine-cli ports: the system's list of serial ports cannot be read" << std::endl;
      return ExitCodeOf(listing.status);
    }
    nlohmann::ordered_json ports = nlohmann::ordered_json::array();
    std::vector<platform::PortProblem> problems;
    bool box_found = false;
    for (const std::optional<std::string>& name : listing.port_names) {
      if (!name) {
        continue;  // the search skips it too
      }
      const platform::PortDetails details = registry.Describe(*name);
      nlohmann::ordered_json port = PortReport(*name, details);
      std::string line = PortLine(*name, details);
      if (probe_) {
        context.session.Link().ForgetProblems();
        const bool answered = CheckPort(context.session, *name, /*verbose=*/false);
        port["box"] = answered;
        line += answered ? " box=yes" : " box=no";
        box_found = box_found || answered;
        for (const platform::PortProblem& problem : context.session.Link().Problems()) {
          port["port_problem"] = PortProblemJson(problem);
          line += std::string(" problem=") + platform::PortProblemKindWord(problem.kind);
          problems.push_back(problem);
        }
      }
      context.out << line << std::endl;
      ports.push_back(std::move(port));
    }
    const std::vector<std::string> scan = registry.FallbackScanNames();
    if (!scan.empty()) {
      context.err << "tolvarine-cli ports: " << (ports.empty() ? "no port is listed; " : "after these, ")
                  << "the search scans " << scan.front() << " to " << scan.back() << std::endl;
    }
    context.report["ports"] = std::move(ports);
    // As with the search: once a box answered, the ports that did not are no concern; else each one's cause.
    context.session.Link().ForgetProblems();
    if (!box_found) {
      for (platform::PortProblem& problem : problems) {
        context.session.Link().RecordProblem(std::move(problem));
      }
    }
    return ExitCodeOf(listing.status);
  }

 private:
  bool probe_ = false;
};

}  // namespace

std::unique_ptr<Command> MakePortsCommand() {
  return std::make_unique<PortsCommand>();
}

}  // namespace tolvarine::cli
