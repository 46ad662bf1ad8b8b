#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/udev_data.h"
#include "platform/system_survey.h"

namespace tolvarine::platform::linux_sysfs {

// The programs of Linux systems known to take serial ports, by their process names.
inline constexpr std::string_view kModemManager = "ModemManager";
inline constexpr std::string_view kBrailleDriver = "brltty";

// What the port's terminal is to udev and the kernel, for the verdicts below.
struct TerminalFacts {
  std::optional<std::string> terminal_name;       // nullopt for a port sysfs has no terminal for
  std::optional<UdevProperties> udev_properties;  // nullopt when udev keeps nothing on it
  std::string usb_id;                             // vendor:product, empty when not a USB adapter
};

// The modem manager probes every new serial port that udev does not mark to be left alone, with modem
// commands the box would take for its own.
TakerVerdict ModemManagerVerdict(const TerminalFacts& facts);
// The braille display driver claims USB adapters built on the serial chips its displays use, whatever is
// behind them; the port then goes away.
TakerVerdict BrailleDriverVerdict(const TerminalFacts& facts);

}  // namespace tolvarine::platform::linux_sysfs
