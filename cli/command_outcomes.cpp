#include "cli/command_outcomes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "cli/exit_codes.h"

namespace tolvarine::cli {
namespace {

constexpr std::array<std::pair<RunOutcome, int>, 4> kRunOutcomes{{
    {RunOutcome::HelpShown, kExitSuccess},
    {RunOutcome::UsageError, kExitUsage},
    {RunOutcome::StoppedBeforeAnyChange, kExitCancelled},
    {RunOutcome::NotCarriedOut, kExitFailed},
}};

constexpr std::array<std::pair<CheckOutcome, int>, 3> kCheckOutcomes{{
    {CheckOutcome::NotFound, kExitFailed},
    {CheckOutcome::VersionUnread, kExitFailed},
    {CheckOutcome::VersionRead, kExitSuccess},
}};

constexpr std::array<std::pair<UpdateOutcome, UpdateOutcomeMeaning>, 6> kUpdateOutcomes{{
    {UpdateOutcome::Done, {kExitSuccess, "done"}},
    {UpdateOutcome::Failed, {kExitFailed, "failed"}},
    {UpdateOutcome::Declined, {kExitCancelled, "cancelled"}},
    {UpdateOutcome::Cancelled, {kExitCancelled, "cancelled"}},
    {UpdateOutcome::Stopped, {kExitInterrupted, "stopped"}},
    {UpdateOutcome::PortHeld, {kExitFailed, "port_held"}},
}};

constexpr std::array<std::pair<SettingOutcome, int>, 7> kSettingOutcomes{{
    {SettingOutcome::NotSupported, kExitFailed},
    {SettingOutcome::PortNotReady, kExitFailed},
    {SettingOutcome::ReadFailed, kExitFailed},
    {SettingOutcome::Cancelled, kExitSuccess},  // the settings were only shown
    {SettingOutcome::WriteFailed, kExitFailed},
    {SettingOutcome::Written, kExitSuccess},
    {SettingOutcome::Stopped, kExitInterrupted},  // some were written, the rest not
}};

constexpr std::array<std::pair<TraceOutcome, int>, 4> kTraceOutcomes{{
    {TraceOutcome::PortNotReady, kExitFailed},
    {TraceOutcome::FileNotCreated, kExitFailed},
    {TraceOutcome::FileShort, kExitFailed},
    {TraceOutcome::Captured, kExitSuccess},
}};

constexpr std::array<std::pair<platform::PortListing::Status, int>, 3> kPortListings{{
    {platform::PortListing::Status::Ok, kExitSuccess},
    {platform::PortListing::Status::KeyMissing, kExitSuccess},  // no port at all is a list too
    {platform::PortListing::Status::QueryFailed, kExitFailed},
}};

constexpr std::array<std::pair<MachineVerdict, VerdictMeaning>, 3> kMachineVerdicts{{
    {MachineVerdict::PortUsable, {kExitSuccess, "port_usable"}},
    {MachineVerdict::NoPortUsable, {kExitNoPortUsable, "no_port_usable"}},
    {MachineVerdict::NoPort, {kExitNoPort, "no_port"}},
}};

// Each table holds one row per outcome, in the enumeration's order, so that an outcome is its row's index.
template <typename Rows>
constexpr bool OneRowPerOutcomeInOrder(const Rows& rows, auto last) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].first) != i) {
      return false;
    }
  }
  return rows.size() == static_cast<std::size_t>(last) + 1;
}
static_assert(OneRowPerOutcomeInOrder(kRunOutcomes, RunOutcome::NotCarriedOut));
static_assert(OneRowPerOutcomeInOrder(kCheckOutcomes, CheckOutcome::VersionRead));
static_assert(OneRowPerOutcomeInOrder(kUpdateOutcomes, UpdateOutcome::PortHeld));
static_assert(OneRowPerOutcomeInOrder(kSettingOutcomes, SettingOutcome::Stopped));
static_assert(OneRowPerOutcomeInOrder(kTraceOutcomes, TraceOutcome::Captured));
static_assert(OneRowPerOutcomeInOrder(kPortListings, platform::PortListing::Status::QueryFailed));
static_assert(OneRowPerOutcomeInOrder(kMachineVerdicts, MachineVerdict::NoPort));

// Every code a table gives is one that --help and docs/cli.md explain.
constexpr bool Listed(int code) {
  return std::any_of(kExitCodes.begin(), kExitCodes.end(),
                     [code](const ExitCodeMeaning& listed) { return listed.code == code; });
}
constexpr int CodeOf(int code) {
  return code;
}
template <typename Meaning>
constexpr int CodeOf(const Meaning& meaning) {
  return meaning.exit_code;
}
template <typename Rows>
constexpr bool EveryCodeListed(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](const auto& row) { return Listed(CodeOf(row.second)); });
}
static_assert(EveryCodeListed(kRunOutcomes) && EveryCodeListed(kCheckOutcomes) &&
              EveryCodeListed(kUpdateOutcomes) && EveryCodeListed(kSettingOutcomes) &&
              EveryCodeListed(kTraceOutcomes) && EveryCodeListed(kPortListings) &&
              EveryCodeListed(kMachineVerdicts));

template <typename Rows, typename Outcome>
auto Find(const Rows& rows, Outcome outcome) {
  return rows[static_cast<std::size_t>(outcome)].second;
}

}  // namespace

int ExitCodeOf(RunOutcome outcome) {
  return Find(kRunOutcomes, outcome);
}

int ExitCodeOf(CheckOutcome outcome) {
  return Find(kCheckOutcomes, outcome);
}

UpdateOutcomeMeaning MeaningOf(UpdateOutcome outcome) {
  return Find(kUpdateOutcomes, outcome);
}

int ExitCodeOf(SettingOutcome outcome) {
  return Find(kSettingOutcomes, outcome);
}

int ExitCodeOf(TraceOutcome outcome) {
  return Find(kTraceOutcomes, outcome);
}

int ExitCodeOf(platform::PortListing::Status status) {
  return Find(kPortListings, status);
}

VerdictMeaning MeaningOf(MachineVerdict verdict) {
  return Find(kMachineVerdicts, verdict);
}

}  // namespace tolvarine::cli
