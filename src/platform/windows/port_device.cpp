#include "platform/windows/port_device.h"

// The device headers need windows.h's types before them.
// clang-format off
#include <windows.h>
#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

#include <array>
#include <optional>
#include <string_view>

#include "platform/windows/usb_instance_id.h"
#include "platform/windows/wide_text.h"

namespace tolvarine::platform::windows {
namespace {

// A device's parents are few: the port's node, maybe an interface or a driver's bus, then the USB device.
constexpr int kMostLevels = 4;

class DeviceList {
 public:
  DeviceList() : list_(::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT)) {}
  ~DeviceList() {
    if (Valid()) {
      ::SetupDiDestroyDeviceInfoList(list_);
    }
  }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  [[nodiscard]] bool Valid() const { return list_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HDEVINFO Get() const { return list_; }

 private:
  HDEVINFO list_;
};

// The PortName value of a device node's hardware key ("COM5").
std::string PortNameOf(HDEVINFO list, SP_DEVINFO_DATA& device) {
  const HKEY key = ::SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) {
    return {};
  }
  std::array<wchar_t, 64> name{};
  DWORD bytes = sizeof(wchar_t) * (name.size() - 1);
  DWORD type = 0;
  const LSTATUS status =
      ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name.data()), &bytes);
  ::RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) {
    return {};
  }
  // The array's last character stays NUL whether or not the value ends in one.
  return Utf8FromWide(name.data());
}

std::string Property(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property) {
  std::array<wchar_t, 256> text{};
  if (::SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr,
                                          reinterpret_cast<BYTE*>(text.data()),
                                          sizeof(wchar_t) * (text.size() - 1), nullptr) == 0) {
    return {};
  }
  return Utf8FromWide(text.data());
}

std::optional<UsbInstance> UsbDeviceAtOrAbove(DEVINST node) {
  for (int level = 0; level < kMostLevels; ++level) {
    std::array<wchar_t, MAX_DEVICE_ID_LEN + 1> id{};
    if (::CM_Get_Device_IDW(node, id.data(), MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) {
      return std::nullopt;
    }
    if (std::optional<UsbInstance> usb = ParseUsbInstanceId(Utf8FromWide(id.data()))) {
      return usb;
    }
    DEVINST parent = 0;
    if (::CM_Get_Parent(&parent, node, 0) != CR_SUCCESS) {
      return std::nullopt;
    }
    node = parent;
  }
  return std::nullopt;
}

bool SamePortName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         ::CompareStringOrdinal(WideFromUtf8(a).c_str(), -1, WideFromUtf8(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

void AddDeviceDetails(const std::string& port_name, PortDetails& details) {
  const DeviceList list;
  if (!list.Valid()) {
    return;
  }
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(list.Get(), index, &device) != 0; ++index) {
    if (!SamePortName(PortNameOf(list.Get(), device), port_name)) {
      continue;
    }
    details.manufacturer = Property(list.Get(), device, SPDRP_MFG);
    details.product = Property(list.Get(), device, SPDRP_DEVICEDESC);
    if (const std::optional<UsbInstance> usb = UsbDeviceAtOrAbove(device.DevInst)) {
      details.usb_id = usb->usb_id;
      details.serial_number = usb->serial_number;
    }
    return;
  }
}

}  // namespace tolvarine::platform::windows
