#pragma once

#include "link/link_status.h"

namespace tolvarine {

// What ended one pass of an update short of success, as that pass found it. The update decides on this; the
// link's status is only a record of the latest link failure, kept from earlier passes and updates alike.
enum class UpdateFailure {
  None,
  // Entering the boot loader.
  NoBootLoader,
  NoSync,
  NoBaudSwitch,
  RateNotSet,
  // The box's address: its record could not be read or held none usable, and no kept address stood in.
  NoBtAddress,
  // Programming and verifying the flash.
  StatusReadFailed,
  StatusClearFailed,
  StatusReadAgainFailed,
  EraseFailed,
  BlockWriteFailed,
  BtInfoWriteFailed,
  FirstBlockWriteFailed,
  VerifyFailed,
  ChecksumMismatch,  // the box took an image that is not this one: the update stops retrying
  Stopped,           // the user stopped the update
};

// The link status a failure of the boot loader or the flash is recorded as; None for the others, which the
// link's record never held.
[[nodiscard]] constexpr LinkStatus RecordedAs(UpdateFailure failure) {
  switch (failure) {
    case UpdateFailure::NoBootLoader:
      return LinkStatus::NoBootLoader;
    case UpdateFailure::NoSync:
      return LinkStatus::NoSync;
    case UpdateFailure::NoBaudSwitch:
      return LinkStatus::NoBaudSwitch;
    case UpdateFailure::RateNotSet:
      return LinkStatus::RateNotSet;
    case UpdateFailure::StatusReadFailed:
      return LinkStatus::StatusReadFailed;
    case UpdateFailure::StatusClearFailed:
      return LinkStatus::StatusClearFailed;
    case UpdateFailure::StatusReadAgainFailed:
      return LinkStatus::StatusReadAgainFailed;
    case UpdateFailure::EraseFailed:
      return LinkStatus::EraseFailed;
    case UpdateFailure::BlockWriteFailed:
      return LinkStatus::BlockWriteFailed;
    case UpdateFailure::BtInfoWriteFailed:
      return LinkStatus::BtInfoWriteFailed;
    case UpdateFailure::FirstBlockWriteFailed:
      return LinkStatus::FirstBlockWriteFailed;
    case UpdateFailure::VerifyFailed:
      return LinkStatus::VerifyFailed;
    case UpdateFailure::ChecksumMismatch:
      return LinkStatus::ChecksumMismatch;
    case UpdateFailure::None:
    case UpdateFailure::NoBtAddress:
    case UpdateFailure::Stopped:
      return LinkStatus::None;
  }
  return LinkStatus::None;
}

}  // namespace tolvarine
