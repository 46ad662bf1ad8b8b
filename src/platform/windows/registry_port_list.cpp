#include "platform/windows/registry_port_list.h"

#include <windows.h>

#include <array>

#include "platform/windows/device_path.h"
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

}  // namespace

RegistryListing RegistryPortList::ListPorts() {
  HKEY raw_key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &raw_key) !=
      ERROR_SUCCESS) {
    return {.status = RegistryListing::Status::KeyMissing, .values = {}};
  }
  const OpenKey key(raw_key);
  DWORD value_count = 0;
  if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &value_count,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return {.status = RegistryListing::Status::QueryFailed, .values = {}};
  }
  RegistryListing listing{.status = RegistryListing::Status::Ok, .values = {}};
  listing.values.reserve(value_count);
  for (DWORD index = 0; index < value_count; ++index) {
    std::array<wchar_t, kValueNameChars> name{};
    std::array<std::uint8_t, kValueDataBytes> data{};
    DWORD name_chars = name.size();
    DWORD data_bytes = data.size();
    if (::RegEnumValueW(key.Get(), index, name.data(), &name_chars, nullptr, nullptr, data.data(),
                        &data_bytes) != ERROR_SUCCESS) {
      listing.values.emplace_back(std::nullopt);
      continue;
    }
    listing.values.emplace_back(RegistryValue{
        .name = Utf8FromWide(std::wstring_view(name.data(), name_chars)),
        .data =
            PortNameFromValueData(std::span(data.data(), std::min<std::size_t>(data_bytes, data.size())))});
  }
  return listing;
}

std::vector<std::string> RegistryPortList::FallbackScanNames() {
  return ScanNames();
}

}  // namespace tolvarine::platform::windows
