#pragma once

#include <cstdint>

namespace tolvarine {

// The code of a link failure. The link keeps the most recent one (SerialLink::Status()): it starts at None
// and is never set back, so it holds the latest failure, from an earlier command as much as from this one,
// and nothing decides on that record. An update's pass names the step it failed at by the same code
// (UpdateFailure), and decides on that. Neither the log nor the command line's report shows a code: the
// tests read the link's record to tell which step of an exchange failed, some by its number, so the numbers
// stay as they were.
enum class LinkStatus : std::int32_t {
  None = 0,
  // Set by the link itself.
  OpenFailed = 1,
  TimeoutsFailed = 2,
  EventMaskFailed = 3,
  WriteError = 4,
  ShortWrite = 5,  // the exchange goes on; the reply decides
  NoReply = 6,     // no reply byte in two attempts
  // Entering the boot loader.
  NoBootLoader = 7,
  NoSync = 8,
  NoBaudSwitch = 9,
  RateNotSet = 10,
  // Programming and verifying the flash (17 was never used).
  StatusReadFailed = 11,
  StatusClearFailed = 12,
  StatusReadAgainFailed = 13,
  EraseFailed = 14,
  BlockWriteFailed = 15,
  BtInfoWriteFailed = 16,
  FirstBlockWriteFailed = 18,
  VerifyFailed = 19,
  ChecksumMismatch = 20,
};

[[nodiscard]] constexpr std::int32_t Code(LinkStatus status) {
  return static_cast<std::int32_t>(status);
}

}  // namespace tolvarine
