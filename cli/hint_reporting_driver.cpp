#include "cli/hint_reporting_driver.h"

namespace tolvarine::cli {

platform::OpenResult HintReportingDriver::Open(const std::string& device_path) {
  platform::OpenResult result = driver_.Open(device_path);
  const bool worth_a_word =
      result.error != platform::OpenError::NotFound || (named_path_ && *named_path_ == device_path);
  if (!result.port && worth_a_word && !result.hint.empty() && given_.insert(result.hint).second) {
    err_ << "tolvarine-cli: " << result.hint << std::endl;
  }
  return result;
}

}  // namespace tolvarine::cli
