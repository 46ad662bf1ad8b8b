#include "platform/port_problem_text.h"

#include <cstdio>

namespace tolvarine::platform {
namespace {

constexpr const char* kRuleFile = "/etc/udev/rules.d/70-tolvarine.rules";

std::string ModeText(std::uint32_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::string KernelName(const std::string& port) {
  const std::size_t slash = port.find_last_of('/');
  return slash == std::string::npos ? port : port.substr(slash + 1);
}

bool IsModemManager(const PortHolder& holder) {
  return holder.name == "ModemManager";
}

void AddServiceAdvice(const PortHolder& holder, const PortProblem& problem, std::vector<std::string>& lines) {
  const std::string who = HolderText(holder);
  if (IsModemManager(holder)) {
    std::string keep_off = "ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
    if (problem.usb) {
      keep_off = "ATTRS{idVendor}==\"" + problem.usb->vendor + "\", ATTRS{idProduct}==\"" +
                 problem.usb->product + "\", " + keep_off;
    }
    lines.push_back(
        who +
        " runs here: it probes new serial ports for modems and holds them a few seconds; wait a moment "
        "and try again.");
    lines.push_back("To keep it off the box, put the line " + keep_off + " in " + kRuleFile +
                    " and plug the box in again; or stop it while you use the box: sudo systemctl stop "
                    "ModemManager.");
    return;
  }
  lines.push_back(
      who +
      " runs here: it takes some USB serial adapters for braille displays. If no braille display is "
      "attached, keep it off them:");
  lines.push_back(
      "sudo systemctl stop brltty-udev.service brltty.service; sudo systemctl mask brltty-udev.service; then "
      "plug "
      "the box in again.");
}

void ExplainPermission(const PortProblem& problem, std::vector<std::string>& lines) {
  const std::optional<PortAccess>& access = problem.access;
  if (!access) {
    lines.push_back("No permission to open " + problem.port +
                    (problem.system_error.empty() ? std::string(".") : " (" + problem.system_error + ")."));
    return;
  }
  lines.push_back("No permission to open " + problem.port + " (owner " + access->owner + ", group " +
                  access->group + ", mode " + ModeText(access->mode) + ").");
  if (access->group_grants_access) {
    if (access->user_in_group && !access->process_in_group) {
      lines.push_back("You are in the group " + access->group +
                      " already, but this program was started before you joined it: log out and in again (or "
                      "start it from \"newgrp " +
                      access->group + "\").");
    } else if (!access->user_in_group) {
      lines.push_back("Members of the group " + access->group + " may open it: sudo usermod -aG " +
                      access->group + " $USER, then log out and in again.");
    } else {
      lines.push_back(
          "You are in the group " + access->group +
          ", which may open it; something else refuses it (an access list or a security module).");
    }
  }
  lines.push_back(std::string(access->group_grants_access ? "Or let" : "Let") +
                  " the user at the desktop open the box's port: put the line " +
                  UaccessRule(problem.usb, problem.port) + " in " + kRuleFile + ",");
  lines.push_back("then run sudo udevadm control --reload and plug the box in again.");
}

void ExplainBusy(const PortProblem& problem, std::vector<std::string>& lines) {
  if (problem.holders.empty()) {
    lines.push_back("Another program is using " + problem.port +
                    " (a terminal program or another copy of this one); close it and try again.");
    return;
  }
  for (const PortHolder& holder : problem.holders) {
    switch (holder.kind) {
      case PortHolder::Kind::Program:
        lines.push_back(holder.claimed
                            ? problem.port + " is claimed by " + HolderText(holder) +
                                  "; let it finish, or close it, and try again."
                            : HolderText(holder) + " has " + problem.port + " open; close it and try again.");
        break;
      case PortHolder::Kind::OtherUser:
        lines.push_back("A program of another user, or of the system, has " + problem.port +
                        " open; this user may not see which one (sudo fuser -v " + problem.port +
                        " names it).");
        break;
      case PortHolder::Kind::Service:
        AddServiceAdvice(holder, problem, lines);
        break;
    }
  }
}

}  // namespace

std::string HolderText(const PortHolder& holder) {
  if (holder.name.empty()) {
    if (holder.pid != 0) {
      return "process " + std::to_string(holder.pid);
    }
    return holder.kind == PortHolder::Kind::OtherUser ? "a program of another user" : "another program";
  }
  return holder.pid != 0 ? holder.name + " (pid " + std::to_string(holder.pid) + ")" : holder.name;
}

std::string UaccessRule(const std::optional<UsbIds>& usb, const std::string& port) {
  if (usb) {
    return "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"" + usb->vendor + "\", ATTRS{idProduct}==\"" +
           usb->product + "\", TAG+=\"uaccess\"";
  }
  return "SUBSYSTEM==\"tty\", KERNEL==\"" + KernelName(port) + "\", TAG+=\"uaccess\"";
}

std::vector<std::string> ExplainPortProblem(const PortProblem& problem) {
  std::vector<std::string> lines;
  switch (problem.kind) {
    case PortProblemKind::None:
      return lines;
    case PortProblemKind::Absent:
      lines.push_back("There is no serial port " + problem.port + "; check that the box is plugged in.");
      break;
    case PortProblemKind::NotASerialPort:
      lines.push_back(problem.port + " is not a serial port.");
      break;
    case PortProblemKind::NoPermission:
      ExplainPermission(problem, lines);
      break;
    case PortProblemKind::Busy:
      ExplainBusy(problem, lines);
      return lines;
    case PortProblemKind::DriverError:
      lines.push_back(
          "Cannot open " + problem.port +
          (problem.system_error.empty() ? std::string() : ": " + problem.system_error) +
          ". The port's driver failed: plug the box in again; the system's log (sudo dmesg) tells "
          "more.");
      break;
    case PortProblemKind::BusyOrDriverError:
      lines.push_back("The system would not open " + problem.port +
                      (problem.system_error.empty() ? std::string() : " (" + problem.system_error + ")") +
                      ": another program has it open, or its driver failed.");
      lines.push_back(
          "Close other programs that use the box (a terminal program, this page in another tab, the desktop "
          "program); on Linux, sudo fuser -v /dev/ttyUSB* /dev/ttyACM* names the holder (ModemManager and "
          "brltty take "
          "such ports);");
      lines.push_back(
          "on Windows, see the port in Device Manager for a driver problem; then plug the box in again.");
      break;
  }
  // A service that would take the port as soon as it may is worth knowing about whatever else is wrong.
  for (const PortHolder& holder : problem.holders) {
    if (holder.kind == PortHolder::Kind::Service) {
      AddServiceAdvice(holder, problem, lines);
    }
  }
  return lines;
}

const char* PortProblemKindWord(PortProblemKind kind) {
  switch (kind) {
    case PortProblemKind::None:
      return "none";
    case PortProblemKind::Absent:
      return "absent";
    case PortProblemKind::NotASerialPort:
      return "not_a_serial_port";
    case PortProblemKind::NoPermission:
      return "no_permission";
    case PortProblemKind::Busy:
      return "busy";
    case PortProblemKind::DriverError:
      return "driver_error";
    case PortProblemKind::BusyOrDriverError:
      return "busy_or_driver_error";
  }
  return "none";
}

const char* HolderKindWord(PortHolder::Kind kind) {
  switch (kind) {
    case PortHolder::Kind::Program:
      return "program";
    case PortHolder::Kind::Service:
      return "service";
    case PortHolder::Kind::OtherUser:
      return "other_user";
  }
  return "program";
}

}  // namespace tolvarine::platform
