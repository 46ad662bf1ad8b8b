#pragma once

#include <optional>
#include <ostream>

#include "cli/interrupt_signals.h"
#include "firmware/update_stop.h"

namespace tolvarine::cli {

// Ctrl-C, SIGTERM and SIGHUP as the update's stop. Before the erase one Ctrl-C cancels; from the erase on,
// the first one only warns (stopping then leaves the box without firmware) and a second one, SIGTERM or
// SIGHUP, stops. While the box verifies its flash nothing can stop it: a signal then is answered at once by a
// line that says the update finishes first.
class SignalledStop final : public UpdateStop {
 public:
  static constexpr const char* kWarning =
      "tolvarine-cli update: stopping now leaves the box without firmware until the next update; press "
      "Ctrl-C again to stop anyway";

  static constexpr const char* kVerifyingNotice =
      "tolvarine-cli update: the box is verifying its new firmware; the update finishes first\n";

  SignalledStop(const InterruptSignals& signals, std::ostream& err) : signals_(signals), err_(err) {}

  bool StopNow(UpdateStage stage) override {
    const int interrupts = signals_.Interrupts();
    bool stop = false;
    if (stage == UpdateStage::BoxIntact) {
      stop = interrupts > 0 || signals_.Terminated();
    } else {
      stop = interrupts >= 2 || signals_.Terminated();
      if (!stop && interrupts == 1 && !warned_) {
        err_ << kWarning << std::endl;
        warned_ = true;
      }
    }
    if (stop) {
      stopped_at_ = stage;
    }
    return stop;
  }

  void Verifying(bool under_way) override { signals_.SetNotice(under_way ? kVerifyingNotice : nullptr); }

  // Where the update was told to stop; nullopt when it was not.
  [[nodiscard]] std::optional<UpdateStage> StoppedAt() const { return stopped_at_; }

 private:
  const InterruptSignals& signals_;
  std::ostream& err_;
  bool warned_ = false;
  std::optional<UpdateStage> stopped_at_;
};

}  // namespace tolvarine::cli
