#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvarine::platform::windows {

// What a USB device's instance id ("USB\VID_0403&PID_6001\A50285BI") tells of it.
struct UsbInstance {
  std::string usb_id;         // vendor:product in lower-case hexadecimal, as Linux says it ("0403:6001")
  std::string serial_number;  // the device's own serial number; empty when it has none
};

// The facts of a USB device's own instance id; nullopt for any other device node (a driver's bus such as
// FTDIBUS\..., or one interface of a composite device, USB\VID_...&MI_00\...), whose parent may be the
// device. The id's last part is the serial number only when the device reported one: a device without one
// gets a part that Windows makes up from where it is plugged in ("5&2f5d8a3&0&2", always with an "&"), which
// follows the USB socket, not the box.
std::optional<UsbInstance> ParseUsbInstanceId(std::string_view instance_id);

}  // namespace tolvarine::platform::windows
