#include "platform/windows/registry_port_list.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/windows/device_path.h"
#include "platform/windows/registry_port_name.h"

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

}  // namespace

PortListing RegistryPortList::ListPorts() {
  HKEY raw_key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &raw_key) !=
      ERROR_SUCCESS) {
    return {.status = PortListing::Status::KeyMissing, .port_names = {}};
  }
  const OpenKey key(raw_key);
  DWORD value_count = 0;
  if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &value_count,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return {.status = PortListing::Status::QueryFailed, .port_names = {}};
  }
  PortListing listing{.status = PortListing::Status::Ok, .port_names = {}};
  listing.port_names.reserve(value_count);
  for (DWORD index = 0; index < value_count; ++index) {
    // The value's name (the driver's device) is not used, but a name too long for its buffer fails the read.
    std::array<wchar_t, kValueNameChars> name{};
    std::array<std::uint8_t, kValueDataBytes> data{};
    DWORD name_chars = name.size();
    DWORD data_bytes = data.size();
    if (::RegEnumValueW(key.Get(), index, name.data(), &name_chars, nullptr, nullptr, data.data(),
                        &data_bytes) != ERROR_SUCCESS) {
      listing.port_names.emplace_back(std::nullopt);
      continue;
    }
    listing.port_names.emplace_back(
        PortNameFromValueData(std::span(data.data(), std::min<std::size_t>(data_bytes, data.size()))));
  }
  return listing;
}

std::vector<std::string> RegistryPortList::FallbackScanNames() {
  return ScanNames();
}

}  // namespace tolvarine::platform::windows
