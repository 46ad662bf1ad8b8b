#include "firmware/bt_info_record.h"

#include <algorithm>
#include <string_view>

namespace tolvarine {
namespace {

constexpr std::size_t kNameFieldSize = 32;

char HexDigit(unsigned nibble) {
  return "0123456789ABCDEF"[nibble & 0xF];
}

}  // namespace

std::string BtAddressDigits(const BtAddressBytes& address) {
  return {HexDigit(address[1]), HexDigit(address[0] >> 4U), HexDigit(address[0])};
}

BtInfoRecordBytes BuildBtInfoRecord(const BtAddressBytes& address) {
  BtInfoRecordBytes record;
  record.fill(0xFF);
  std::copy(address.begin(), address.end(), record.begin());
  const std::string name = std::string(kBtDeviceNamePrefix) + BtAddressDigits(address) + ")";
  auto name_field = record.begin() + kBtInfoNameOffset;
  std::fill_n(name_field, kNameFieldSize, 0x00);
  std::copy(name.begin(), name.end(), name_field);
  return record;
}

}  // namespace tolvarine
