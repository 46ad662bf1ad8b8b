#include "sim/factory_flash.h"

#include <algorithm>
#include <string>

#include "firmware/firmware_image.h"
#include "sim/app_firmware_layout.h"
#include "sim/nor_flash.h"

namespace tolvarine::sim {

namespace {

constexpr std::size_t kNameOffset = 6;
constexpr std::size_t kNameField = 32;

}  // namespace

std::vector<std::uint8_t> MakeBtInfoRecord(const BtAddressBytes& address) {
  std::vector<std::uint8_t> record(NorFlash::kSectorSize, 0xFF);
  std::copy(address.begin(), address.end(), record.begin());
  std::fill_n(record.begin() + kNameOffset, kNameField, std::uint8_t{0});
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const std::array<char, 3> digits{kHexDigits[address[1] & 0xF], kHexDigits[address[0] >> 4],
                                   kHexDigits[address[0] & 0xF]};
  const std::string name = std::string("Tolvarine(") + std::string(digits.begin(), digits.end()) + ")";
  std::copy(name.begin(), name.end(), record.begin() + kNameOffset);
  return record;
}

std::vector<std::uint8_t> MakeBoxFlash(int firmware_version, BtRecordPlace place,
                                       const BtAddressBytes& address) {
  std::vector<std::uint8_t> flash(NorFlash::kSize, 0xFF);
  const auto image = CarriedFirmwareImage().image_data;
  std::copy_n(image.begin(), std::min(image.size(), flash.size()), flash.begin());

  std::copy(kAppHeaderMagic.begin(), kAppHeaderMagic.end(), flash.begin() + kAppHeaderOffset);
  const VersionReply reply = MakeVersionReply(firmware_version);
  std::copy(reply.begin(), reply.end(), flash.begin() + kVersionReplyOffset);

  // Block 253 of the image never reaches a box: that sector holds the record or nothing.
  std::fill_n(flash.begin() + kBtInfoAddress, NorFlash::kSectorSize, std::uint8_t{0xFF});
  if (const std::optional<std::uint32_t> record_address = BtRecordAddress(place)) {
    const auto record = MakeBtInfoRecord(address);
    std::copy(record.begin(), record.end(), flash.begin() + *record_address);
  }
  return flash;
}

void FillRecordTailWithEveryByteValue(std::vector<std::uint8_t>& flash, std::uint32_t record_address) {
  constexpr std::size_t kRecordUsed = kNameOffset + kNameField;
  for (std::size_t at = kRecordUsed; at < NorFlash::kSectorSize; ++at) {
    flash.at(record_address + at) = static_cast<std::uint8_t>(at - kRecordUsed);
  }
}

std::optional<std::uint32_t> BtRecordAddress(BtRecordPlace place) {
  switch (place) {
    case BtRecordPlace::Current:
      return kBtInfoAddress;
    case BtRecordPlace::Legacy:
      return kLegacyBtInfoAddress;
    case BtRecordPlace::None:
      break;
  }
  return std::nullopt;
}

}  // namespace tolvarine::sim
