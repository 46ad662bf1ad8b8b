#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tolvarine::cli {

// Opens ports through another driver and tells the user, on `err`, what to do about a port that would not
// open (no permission, held by another program ...): advice the message log has no line for. Each piece of
// advice is given once. Absent ports are only worth a word when the user named the port: the search tries
// hundreds of names that do not exist.
class HintReportingDriver final : public platform::SerialDriver {
 public:
  HintReportingDriver(platform::SerialDriver& driver, std::ostream& err,
                      std::optional<std::string> named_path)
      : driver_(driver), err_(err), named_path_(std::move(named_path)) {}

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return driver_.DevicePath(port_name);
  }
  platform::OpenResult Open(const std::string& device_path) override;

 private:
  platform::SerialDriver& driver_;
  std::ostream& err_;
  std::optional<std::string> named_path_;
  std::set<std::string> given_;
};

}  // namespace tolvarine::cli
