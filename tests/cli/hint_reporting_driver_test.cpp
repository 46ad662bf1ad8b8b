#include "cli/hint_reporting_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tolvarine::cli {
namespace {

// Fails every open with the error set for the path.
class RefusingDriver final : public platform::SerialDriver {
 public:
  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return "/dev/" + std::string(port_name);
  }
  platform::OpenResult Open(const std::string& device_path) override {
    const platform::OpenError error = errors.at(device_path);
    return {.port = nullptr, .error = error, .hint = "hint for " + device_path};
  }
  std::map<std::string, platform::OpenError> errors;
};

TEST(HintReportingDriver, GivesEachHintOnceAndSkipsAbsentPortsTheUserDidNotName) {
  RefusingDriver refusing;
  refusing.errors = {{"/dev/ttyS0", platform::OpenError::AccessDenied},
                     {"/dev/ttyUSB0", platform::OpenError::NotFound},
                     {"/dev/named", platform::OpenError::NotFound}};
  std::ostringstream err;
  HintReportingDriver driver(refusing, err, "/dev/named");

  for (const char* path : {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS0", "/dev/named"}) {
    const platform::OpenResult result = driver.Open(path);
    EXPECT_EQ(result.port, nullptr);
    EXPECT_EQ(result.error, refusing.errors.at(path));
  }
  EXPECT_EQ(err.str(), "tolvarine-cli: hint for /dev/ttyS0\ntolvarine-cli: hint for /dev/named\n");
}

}  // namespace
}  // namespace tolvarine::cli
