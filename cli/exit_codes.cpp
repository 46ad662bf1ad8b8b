#include "cli/exit_codes.h"

#include <string>

namespace tolvarine::cli {

std::string ExitCodesFooter() {
  std::string footer = "Exit codes:";
  for (const ExitCodeMeaning& exit : kExitCodes) {
    const std::string code = std::to_string(exit.code);
    footer += "\n" + std::string(5 - code.size(), ' ') + code + "  " + std::string(exit.meaning);
  }
  return footer;
}

}  // namespace tolvarine::cli
