#include "platform/linux/linux_system_survey.h"

#include <sys/utsname.h>

#include <charconv>
#include <fstream>
#include <utility>

#include "platform/linux/port_takers.h"
#include "platform/linux/process_names.h"
#include "platform/linux/terminal_lookup.h"
#include "platform/linux/udev_data.h"

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) {
    std::getline(in, line);
  }
  return line;
}

// PRETTY_NAME of os-release, its quotes taken off.
std::string DistributionName(const std::vector<fs::path>& candidates) {
  for (const fs::path& file : candidates) {
    std::ifstream in(file);
    for (std::string line; in && std::getline(in, line);) {
      constexpr std::string_view kKey = "PRETTY_NAME=";
      if (!line.starts_with(kKey)) {
        continue;
      }
      std::string value = line.substr(kKey.size());
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return value;
    }
  }
  return {};
}

std::optional<unsigned> ReadUnsigned(const fs::path& file) {
  const std::string text = FirstLine(file);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

LinuxSystemSurvey::LinuxSystemSurvey(SystemRoots roots) : roots_(std::move(roots)) {}

std::string LinuxSystemSurvey::SystemVersion() {
  utsname kernel{};
  std::string version = "Linux";
  if (::uname(&kernel) == 0) {
    // Not the node name: it names the machine.
    version = std::string(kernel.sysname) + " " + kernel.release + " " + kernel.machine;
  }
  const std::string distribution = DistributionName(roots_.os_release);
  return distribution.empty() ? version : version + ", " + distribution;
}

const std::set<std::string>& LinuxSystemSurvey::RunningPrograms() {
  if (!running_) {
    running_ = RunningProgramNames(roots_.proc);
  }
  return *running_;
}

std::vector<PortTaker> LinuxSystemSurvey::PortTakers() {
  std::vector<PortTaker> takers;
  for (const std::string_view name : {kModemManager, kBrailleDriver}) {
    takers.push_back({.name = std::string(name), .running = RunningPrograms().contains(std::string(name))});
  }
  return takers;
}

PortSurroundings LinuxSystemSurvey::Surroundings(const std::string& port_name, const PortDetails& details) {
  TerminalFacts facts{.terminal_name = TerminalNameOf(roots_.sysfs, roots_.dev, port_name),
                      .udev_properties = std::nullopt,
                      .usb_id = details.usb_id};
  PortSurroundings surroundings;
  if (facts.terminal_name) {
    const fs::path terminal = roots_.sysfs / "class" / "tty" / *facts.terminal_name;
    facts.udev_properties = ReadUdevProperties(roots_.udev_data, FirstLine(terminal / "dev"));
    // FTDI's drivers give the adapter's timer as an attribute of its port.
    surroundings.latency_timer_ms = ReadUnsigned(terminal / "device" / "latency_timer");
  }
  if (RunningPrograms().contains(std::string(kModemManager))) {
    surroundings.takers.push_back(ModemManagerVerdict(facts));
  }
  if (RunningPrograms().contains(std::string(kBrailleDriver))) {
    surroundings.takers.push_back(BrailleDriverVerdict(facts));
  }
  return surroundings;
}

}  // namespace tolvarine::platform::linux_sysfs
