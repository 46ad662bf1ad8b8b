#include "firmware/kept_bt_address.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace tolvarine {
namespace {

// Twelve hexadecimal digits, least significant byte first as the box's record holds them, and a newline.
constexpr std::size_t kTextLength = 12;

std::string ToText(const BtAddressBytes& address) {
  std::string text;
  for (const std::uint8_t byte : address) {
    std::array<char, 3> digits{};
    std::snprintf(digits.data(), digits.size(), "%02X", byte);
    text += digits.data();
  }
  return text;
}

std::optional<BtAddressBytes> FromText(const std::string& text) {
  if (text.size() != kTextLength) {
    return std::nullopt;
  }
  BtAddressBytes address{};
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char* first = text.data() + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, address[i], 16);
    if (error != std::errc() || end != first + 2) {
      return std::nullopt;
    }
  }
  return address;
}

}  // namespace

std::optional<BtAddressBytes> KeptBtAddress::Load() const {
  if (!directory_) {
    return std::nullopt;
  }
  std::ifstream in(*directory_ / kFileName);
  std::string line;
  if (!std::getline(in, line)) {
    return std::nullopt;
  }
  return FromText(line);
}

void KeptBtAddress::Keep(const BtAddressBytes& address) const {
  if (!directory_) {
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(*directory_, error);
  // Written aside and renamed into place, so that a cut in the middle never leaves half an address.
  const std::filesystem::path written = *directory_ / (std::string(kFileName) + ".new");
  {
    std::ofstream out(written, std::ios::trunc);
    out << ToText(address) << '\n';
    if (!out.flush()) {
      std::filesystem::remove(written, error);
      return;
    }
  }
  std::filesystem::rename(written, *directory_ / kFileName, error);
}

void KeptBtAddress::Forget() const {
  if (!directory_) {
    return;
  }
  std::error_code error;
  std::filesystem::remove(*directory_ / kFileName, error);
}

}  // namespace tolvarine
