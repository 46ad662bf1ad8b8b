#pragma once

#include "link/link_status.h"

namespace tolvarine {

// What ended one pass of an update short of success, as that pass found it: a step of the boot loader or of
// the flash, named by the link status it recorded, or one of the update's own reasons. The update decides on
// this; the link's status is only a record of the latest link failure, kept from earlier passes and updates
// alike.
class UpdateFailure {
 public:
  // The pass went through.
  static constexpr UpdateFailure None() { return UpdateFailure(Reason::None, LinkStatus::None); }
  // A step of the boot loader or the flash failed and recorded `status` (NoBootLoader to ChecksumMismatch).
  static constexpr UpdateFailure AtStep(LinkStatus status) { return UpdateFailure(Reason::Step, status); }
  // The box's address: its record could not be read or held none usable, and no kept address stood in.
  static constexpr UpdateFailure NoBtAddress() {
    return UpdateFailure(Reason::NoBtAddress, LinkStatus::None);
  }
  // The user stopped the update.
  static constexpr UpdateFailure Stopped() { return UpdateFailure(Reason::Stopped, LinkStatus::None); }

  [[nodiscard]] constexpr bool Failed() const { return reason_ != Reason::None; }
  friend constexpr bool operator==(const UpdateFailure&, const UpdateFailure&) = default;

 private:
  enum class Reason { None, Step, NoBtAddress, Stopped };
  constexpr UpdateFailure(Reason reason, LinkStatus step) : reason_(reason), step_(step) {}

  Reason reason_;
  LinkStatus step_;  // the step's status, for Reason::Step
};

}  // namespace tolvarine
