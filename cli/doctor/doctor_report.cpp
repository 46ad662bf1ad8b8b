#include "cli/doctor/doctor_report.h"

#include <nlohmann/json.hpp>

#include "cli/command_outcomes.h"
#include "cli/port_problem_report.h"

namespace tolvarine::cli {
namespace {

std::string_view PlaceWord(BoxPlace place) {
  switch (place) {
    case BoxPlace::Named:
      return "named";
    case BoxPlace::UsbAdapter:
      return "usb";
    case BoxPlace::NotUsb:
      break;
  }
  return "not_usb";
}

// true or false, null when it was not tried.
nlohmann::ordered_json OpensReport(OpenTry attempt) {
  if (attempt == OpenTry::NotTried) {
    return nullptr;
  }
  return attempt == OpenTry::Opened;
}

std::vector<std::string> AdviceSentences(const PortCheckup& port) {
  std::vector<std::string> sentences;
  for (const std::vector<std::string>& step : port.Advice()) {
    sentences.insert(sentences.end(), step.begin(), step.end());
  }
  return sentences;
}

nlohmann::ordered_json PortReport(const PortCheckup& port) {
  const platform::PortDetails& details = port.details;
  nlohmann::ordered_json takers = nlohmann::ordered_json::array();
  for (const platform::TakerVerdict& taker : port.surroundings.takers) {
    takers.push_back({{"name", taker.name},
                      {"would_take", taker.would_take ? nlohmann::ordered_json(*taker.would_take) : nullptr},
                      {"reason", taker.reason},
                      {"advice", taker.advice}});
  }
  const std::optional<unsigned>& latency = port.surroundings.latency_timer_ms;
  return {{"name", port.name},
          {"device_path", port.device_path ? nlohmann::ordered_json(*port.device_path) : nullptr},
          {"device", details.device},
          {"driver", details.driver},
          {"usb_id", details.usb_id},
          {"serial_number", details.serial_number},
          {"manufacturer", details.manufacturer},
          {"product", details.product},
          {"stable_paths", details.stable_paths},
          {"box_may_be_here", port.BoxMayBeHere()},
          {"why", PlaceWord(port.place)},
          {"opens", OpensReport(port.open.attempt)},
          {"usable", port.open.Usable()},
          {"port_problem", port.open.problem.Present() ? PortProblemJson(port.open.problem) : nullptr},
          {"latency_timer_ms", latency ? nlohmann::ordered_json(*latency) : nullptr},
          {"port_takers", std::move(takers)},
          {"advice", AdviceSentences(port)}};
}

}  // namespace

nlohmann::ordered_json DoctorReport(const MachineCheckup& machine, std::string_view program_version) {
  nlohmann::ordered_json takers = nlohmann::ordered_json::array();
  for (const platform::PortTaker& taker : machine.port_takers) {
    takers.push_back({{"name", taker.name}, {"running", taker.running}});
  }
  nlohmann::ordered_json ports = nlohmann::ordered_json::array();
  for (const PortCheckup& port : machine.ports) {
    ports.push_back(PortReport(port));
  }
  return {{"program", program_version},       {"system", machine.system_version},
          {"port_takers", std::move(takers)}, {"ports_listed", !machine.listing_unreadable},
          {"ports", std::move(ports)},        {"verdict", MeaningOf(machine.Verdict()).word}};
}

}  // namespace tolvarine::cli
