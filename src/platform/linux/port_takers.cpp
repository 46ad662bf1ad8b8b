#include "platform/linux/port_takers.h"

#include <algorithm>
#include <array>

namespace tolvarine::platform::linux_sysfs {
namespace {

// The generic USB serial chips that braille displays are built on and that the braille driver's display
// drivers look for (FTDI FT232, Silicon Labs CP210x twice, QinHeng CH340).
constexpr std::array<std::string_view, 4> kBrailleDisplayChips{"0403:6001", "10c4:ea60", "10c4:ea80",
                                                               "1a86:7523"};

bool UdevLeavesItAlone(const UdevProperties& properties) {
  for (const char* name : {"ID_MM_DEVICE_IGNORE", "ID_MM_PORT_IGNORE"}) {
    const auto found = properties.find(name);
    if (found != properties.end() && found->second == "1") {
      return true;
    }
  }
  return false;
}

// The udev rule line that marks the adapter, or its terminal where it is no USB adapter.
std::string IgnoreRule(const TerminalFacts& facts) {
  const std::size_t colon = facts.usb_id.find(':');
  if (colon != std::string::npos) {
    return "ATTRS{idVendor}==\"" + facts.usb_id.substr(0, colon) + "\", ATTRS{idProduct}==\"" +
           facts.usb_id.substr(colon + 1) + "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
  }
  return "KERNEL==\"" + facts.terminal_name.value_or("") + "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
}

}  // namespace

TakerVerdict ModemManagerVerdict(const TerminalFacts& facts) {
  TakerVerdict verdict{.name = std::string(kModemManager)};
  if (!facts.terminal_name) {
    verdict.would_take = false;
    verdict.reason = "runs, but it sees only the ports the kernel lists, and this is not one";
    return verdict;
  }
  if (facts.udev_properties && UdevLeavesItAlone(*facts.udev_properties)) {
    verdict.would_take = false;
    verdict.reason = "runs, and udev tells it to leave this port alone (ID_MM_DEVICE_IGNORE)";
    return verdict;
  }
  if (facts.udev_properties) {
    verdict.would_take = true;
    verdict.reason =
        "runs, and udev does not tell it to leave this port alone (no ID_MM_DEVICE_IGNORE): it may send "
        "modem "
        "commands to the box when the port appears";
  } else {
    verdict.reason = "runs; udev keeps no data on this port, so whether it probes the port is not known";
  }
  verdict.advice = "To keep ModemManager off this port, put the line " + IgnoreRule(facts) +
                   " into /etc/udev/rules.d/70-tolvarine.rules, run \"sudo udevadm control --reload-rules\" "
                   "and plug the box in again; or stop it while you use the box: \"sudo systemctl stop "
                   "ModemManager\".";
  return verdict;
}

TakerVerdict BrailleDriverVerdict(const TerminalFacts& facts) {
  TakerVerdict verdict{.name = std::string(kBrailleDriver)};
  if (std::find(kBrailleDisplayChips.begin(), kBrailleDisplayChips.end(), facts.usb_id) ==
      kBrailleDisplayChips.end()) {
    verdict.would_take = false;
    verdict.reason = facts.usb_id.empty()
                         ? "runs; it takes only USB adapters, and this is none"
                         : "runs; it does not look for adapters with the USB id " + facts.usb_id;
    return verdict;
  }
  verdict.would_take = true;
  verdict.reason = "runs, and " + facts.usb_id +
                   " is a USB serial chip that braille displays are built on: it may claim the adapter, and "
                   "the port then goes away";
  verdict.advice =
      "If no braille display is used on this computer, stop brltty and keep it from starting again: \"sudo "
      "systemctl stop brltty.service\" and \"sudo systemctl mask brltty.service\" (the same for "
      "brltty-udev.service where there is one); then plug the box in again.";
  return verdict;
}

}  // namespace tolvarine::platform::linux_sysfs
