// tolvarine-cli settings --set FIELD=VALUE ... [--defaults]: the assignments are the input's lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/settings_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::vector<std::string> assignments;
  std::string line;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      assignments.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  assignments.push_back(line);
  static_cast<void>(tolvarine::ParseSettingsRequest(assignments, (data[0] & 1U) != 0));
  return 0;
}
