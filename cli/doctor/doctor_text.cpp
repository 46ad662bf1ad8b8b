#include "cli/doctor/doctor_text.h"

#include "platform/port_problem_text.h"

namespace tolvarine::cli {
namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) {
      continue;
    }
    if (!joined.empty()) {
      joined += separator;
    }
    joined += part;
  }
  return joined;
}

std::string TakersLine(const std::vector<platform::PortTaker>& takers) {
  std::vector<std::string> parts;
  parts.reserve(takers.size());
  for (const platform::PortTaker& taker : takers) {
    parts.push_back(taker.name + (taker.running ? " runs" : " does not run"));
  }
  return "Programs that take serial ports: " + Joined(parts, ", ") + "\n";
}

std::string PlaceText(BoxPlace place) {
  switch (place) {
    case BoxPlace::Named:
      return "yes, it was named with --port";
    case BoxPlace::UsbAdapter:
      return "yes, it is a USB device";
    case BoxPlace::NotUsb:
      break;
  }
  return "no, the system tells of no USB device behind it";
}

std::string OpenText(OpenTry attempt) {
  switch (attempt) {
    case OpenTry::Opened:
      return "yes, for this user (closed again at once, nothing sent)";
    case OpenTry::NotTried:
      return "not tried while another program has it open";
    case OpenTry::Refused:
      break;
  }
  return "no";
}

void AddFact(std::string& text, std::string_view label, const std::string& value) {
  if (!value.empty()) {
    text += "  " + std::string(label) + ": " + value + "\n";
  }
}

std::string PortBlock(const PortCheckup& port) {
  const platform::PortDetails& details = port.details;
  std::string text = port.name + "\n";
  AddFact(text, "device", details.device);
  AddFact(text, "driver", details.driver);
  AddFact(
      text, "USB",
      Joined({details.usb_id, details.serial_number.empty() ? "" : "serial number " + details.serial_number,
              Joined({details.manufacturer, details.product}, " ")},
             ", "));
  for (const std::string& path : details.stable_paths) {
    AddFact(text, "stable name", path);
  }
  AddFact(text, "the box may be on it", PlaceText(port.place));
  AddFact(text, "opens", OpenText(port.open.attempt));
  const platform::PortProblem& problem = port.open.problem;
  const std::vector<std::string> explained = platform::ExplainPortProblem(problem);
  // It names who holds the port where the system tells; its other sentences are the first step to take.
  if (!explained.empty()) {
    AddFact(text, "problem", explained.front());
  }
  if (port.surroundings.latency_timer_ms) {
    AddFact(text, "latency timer",
            std::to_string(*port.surroundings.latency_timer_ms) +
                " ms (this program asks the driver for low latency while it has the port open)");
  }
  for (const platform::TakerVerdict& taker : port.surroundings.takers) {
    AddFact(text, taker.name, taker.reason);
  }
  // A step's sentences under one another.
  for (const std::vector<std::string>& step : port.Advice()) {
    std::string_view label = "to do: ";
    for (const std::string& sentence : step) {
      text += "  " + std::string(label) + sentence + "\n";
      label = "       ";
    }
  }
  return text;
}

std::string VerdictText(const MachineCheckup& machine) {
  switch (machine.Verdict()) {
    case MachineVerdict::PortUsable: {
      std::vector<std::string> usable;
      for (const PortCheckup& port : machine.ports) {
        if (port.BoxMayBeHere() && port.open.Usable()) {
          usable.push_back(port.name);
        }
      }
      return "Result: a port the box may be on is usable: " + Joined(usable, ", ") + "\n";
    }
    case MachineVerdict::NoPortUsable:
      return "Result: no port the box may be on is usable; above, what is in the way\n";
    case MachineVerdict::NoPort:
      break;
  }
  const bool named = !machine.ports.empty() && machine.ports.front().place == BoxPlace::Named;
  return named ? "Result: the port named is not present: plug the box in, or check the port's name\n"
               : "Result: no port the box may be on is present: plug the box in, or name its port with "
                 "--port\n";
}

}  // namespace

std::string DoctorText(const MachineCheckup& machine, std::string_view program_version) {
  std::string text = std::string(program_version) + "\n";
  if (!machine.system_version.empty()) {
    text += "System: " + machine.system_version + "\n";
  }
  if (!machine.port_takers.empty()) {
    text += TakersLine(machine.port_takers);
  }
  if (machine.listing_unreadable) {
    text += "The system's list of serial ports cannot be read.\n";
  } else if (machine.ports.empty()) {
    text += "The system lists no serial port.\n";
  }
  for (const PortCheckup& port : machine.ports) {
    text += "\n" + PortBlock(port);
  }
  return text + "\n" + VerdictText(machine);
}

}  // namespace tolvarine::cli
