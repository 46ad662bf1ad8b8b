#include "cli/command_outcomes.h"

#include <array>
#include <cstddef>
#include <utility>

#include "cli/exit_codes.h"

namespace tolvarine::cli {
namespace {

constexpr std::array<std::pair<UpdateOutcome, UpdateOutcomeMeaning>, 6> kUpdateOutcomes{{
    {UpdateOutcome::Done, {kExitSuccess, "done"}},
    {UpdateOutcome::Failed, {kExitFailed, "failed"}},
    {UpdateOutcome::Declined, {kExitCancelled, "cancelled"}},
    {UpdateOutcome::Cancelled, {kExitCancelled, "cancelled"}},
    {UpdateOutcome::Stopped, {kExitInterrupted, "stopped"}},
    {UpdateOutcome::PortHeld, {kExitFailed, "port_held"}},
}};

constexpr std::array<std::pair<SettingOutcome, int>, 6> kSettingOutcomes{{
    {SettingOutcome::NotSupported, kExitFailed},
    {SettingOutcome::PortNotReady, kExitFailed},
    {SettingOutcome::ReadFailed, kExitFailed},
    {SettingOutcome::Cancelled, kExitSuccess},  // the settings were only shown
    {SettingOutcome::WriteFailed, kExitFailed},
    {SettingOutcome::Written, kExitSuccess},
}};

constexpr std::array<std::pair<MachineVerdict, VerdictMeaning>, 3> kMachineVerdicts{{
    {MachineVerdict::PortUsable, {kExitSuccess, "port_usable"}},
    {MachineVerdict::NoPortUsable, {kExitNoPortUsable, "no_port_usable"}},
    {MachineVerdict::NoPort, {kExitNoPort, "no_port"}},
}};

// Each table holds one row per outcome, in the enumeration's order, so that an outcome is its row's index.
template <typename Rows>
constexpr bool OneRowPerOutcomeInOrder(const Rows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].first) != i) {
      return false;
    }
  }
  return true;
}
static_assert(OneRowPerOutcomeInOrder(kUpdateOutcomes) &&
              kUpdateOutcomes.size() == static_cast<std::size_t>(UpdateOutcome::PortHeld) + 1);
static_assert(OneRowPerOutcomeInOrder(kSettingOutcomes) &&
              kSettingOutcomes.size() == static_cast<std::size_t>(SettingOutcome::Written) + 1);
static_assert(OneRowPerOutcomeInOrder(kMachineVerdicts) &&
              kMachineVerdicts.size() == static_cast<std::size_t>(MachineVerdict::NoPort) + 1);

template <typename Rows, typename Outcome>
auto Find(const Rows& rows, Outcome outcome) {
  return rows[static_cast<std::size_t>(outcome)].second;
}

}  // namespace

UpdateOutcomeMeaning MeaningOf(UpdateOutcome outcome) {
  return Find(kUpdateOutcomes, outcome);
}

int ExitCodeOf(SettingOutcome outcome) {
  return Find(kSettingOutcomes, outcome);
}

VerdictMeaning MeaningOf(MachineVerdict verdict) {
  return Find(kMachineVerdicts, verdict);
}

}  // namespace tolvarine::cli
