#include "cli/doctor/open_problem.h"

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace tolvarine::cli {
namespace {

struct ProblemWords {
  std::string_view kind;      // the JSON word
  std::string_view sentence;  // what it is
};

// One row per open error, in the enumeration's order.
constexpr std::array<std::pair<platform::OpenError, ProblemWords>, 7> kOpenProblems{{
    {platform::OpenError::None, {"none", "it opens"}},
    {platform::OpenError::NotFound, {"absent", "there is no such port"}},
    {platform::OpenError::Busy, {"busy", "another program is using it"}},
    {platform::OpenError::AccessDenied, {"no_permission", "this user may not open it"}},
    {platform::OpenError::NotASerialPort, {"not_a_serial_port", "it is not a serial port"}},
    {platform::OpenError::NameTooLong, {"name_too_long", "its name gives no device path this system takes"}},
    {platform::OpenError::Failed, {"driver_error", "the driver refused it"}},
}};

constexpr bool OneRowPerErrorInOrder() {
  for (std::size_t i = 0; i < kOpenProblems.size(); ++i) {
    if (static_cast<std::size_t>(kOpenProblems[i].first) != i) {
      return false;
    }
  }
  return kOpenProblems.size() == static_cast<std::size_t>(platform::OpenError::Failed) + 1;
}
static_assert(OneRowPerErrorInOrder());

const ProblemWords& WordsOf(platform::OpenError error) {
  return kOpenProblems[static_cast<std::size_t>(error)].second;
}

}  // namespace

std::string OpenProblemText(const OpenOutcome& outcome) {
  return std::string(WordsOf(outcome.error).sentence);
}

nlohmann::ordered_json PortProblemReport(const OpenOutcome& outcome) {
  if (outcome.opened) {
    return nullptr;
  }
  return {{"kind", WordsOf(outcome.error).kind}, {"advice", outcome.hint}};
}

}  // namespace tolvarine::cli
