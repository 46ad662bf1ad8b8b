#include "platform/windows/registry_port_list.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/windows/device_path.h"
#include "platform/windows/port_device.h"
#include "platform/windows/registry_port_name.h"
#include "platform/windows/wide_text.h"

namespace tolvarine::platform::windows {
namespace {

class OpenKey {
 public:
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() { ::RegCloseKey(key_); }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  [[nodiscard]] HKEY Get() const { return key_; }

 private:
  HKEY key_;
};

// One value of the list: the port name its data holds and the value's own name, the driver's device.
struct PortValue {
  std::string port_name;
  std::string device;
};

struct PortValues {
  PortListing::Status status = PortListing::Status::Ok;
  // In the key's order; nullopt where a value cannot be read with the list's buffers.
  std::vector<std::optional<PortValue>> values;
};

std::optional<PortValue> ReadPortValue(HKEY key, DWORD index) {
  // A name too long for its buffer fails the read, even where only the data is wanted.
  std::array<wchar_t, kValueNameChars> name{};
  std::array<std::uint8_t, kValueDataBytes> data{};
  DWORD name_chars = name.size();
  DWORD data_bytes = data.size();
  if (::RegEnumValueW(key, index, name.data(), &name_chars, nullptr, nullptr, data.data(), &data_bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return PortValue{
      .port_name =
          PortNameFromValueData(std::span(data.data(), std::min<std::size_t>(data_bytes, data.size()))),
      .device = Utf8FromWide(std::wstring_view(name.data(), std::min<std::size_t>(name_chars, name.size())))};
}

PortValues ReadPortValues() {
  HKEY raw_key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &raw_key) !=
      ERROR_SUCCESS) {
    return {.status = PortListing::Status::KeyMissing, .values = {}};
  }
  const OpenKey key(raw_key);
  DWORD value_count = 0;
  if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &value_count,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return {.status = PortListing::Status::QueryFailed, .values = {}};
  }
  PortValues read;
  read.values.reserve(value_count);
  for (DWORD index = 0; index < value_count; ++index) {
    read.values.push_back(ReadPortValue(key.Get(), index));
  }
  return read;
}

}  // namespace

PortListing RegistryPortList::ListPorts() {
  const PortValues read = ReadPortValues();
  PortListing listing{.status = read.status, .port_names = {}};
  listing.port_names.reserve(read.values.size());
  for (const std::optional<PortValue>& value : read.values) {
    listing.port_names.emplace_back(value ? std::optional(value->port_name) : std::nullopt);
  }
  return listing;
}

std::vector<std::string> RegistryPortList::FallbackScanNames() {
  return ScanNames();
}

PortDetails RegistryPortList::Describe(const std::string& port_name) {
  for (const std::optional<PortValue>& value : ReadPortValues().values) {
    if (value && value->port_name == port_name) {
      PortDetails details;
      details.device = value->device;
      AddDeviceDetails(port_name, details);
      return details;
    }
  }
  return {};
}

}  // namespace tolvarine::platform::windows
