#pragma once

#include <filesystem>
#include <optional>

#include "firmware/bt_info_record.h"

namespace tolvarine {

// The box's Bluetooth address kept on the user's machine from just before an update erases the flash until
// the update has succeeded. An update cut between the erase and the record's write leaves no copy on the
// box; the next update, in this run or a later one, takes the address from here. Without a directory it
// keeps nothing. Failures to keep or forget are silent: the update goes on, as it did before it kept.
class KeptBtAddress {
 public:
  static constexpr const char* kFileName = "bt-address";

  explicit KeptBtAddress(std::optional<std::filesystem::path> directory) : directory_(std::move(directory)) {}

  [[nodiscard]] std::optional<BtAddressBytes> Load() const;
  void Keep(const BtAddressBytes& address) const;
  void Forget() const;

 private:
  std::optional<std::filesystem::path> directory_;
};

}  // namespace tolvarine
