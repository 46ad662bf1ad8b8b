#pragma once

#include <filesystem>
#include <optional>

#include "firmware/kept_bt_address.h"
#include "firmware/kept_text.h"

namespace tolvarine {

// A text kept in one file of a directory, which is made when first needed.
class KeptTextFile final : public KeptText {
 public:
  KeptTextFile(std::filesystem::path directory, std::filesystem::path file_name)
      : directory_(std::move(directory)), file_name_(std::move(file_name)) {}

  [[nodiscard]] std::string Load() const override;
  void Store(std::string_view text) override;

 private:
  std::filesystem::path directory_;
  std::filesystem::path file_name_;
};

// The desktop programs' kept addresses: the file KeptBtAddress::kFileName in the state directory; nothing is
// kept without one.
KeptBtAddress KeptBtAddressInDirectory(std::optional<std::filesystem::path> directory);

}  // namespace tolvarine
