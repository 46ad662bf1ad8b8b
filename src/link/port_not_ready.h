#pragma once

#include "log/message_log.h"

namespace tolvarine {

// What the commands that talk to the box at once tell the user when its port cannot be opened and prepared.
inline void ReportPortNotReady(MessageLog& log) {
  log.Print(" ");
  log.Print(" Can't initial serial port. ");
  log.Print(" Please check hardware connection and");
  log.Print(" try again.");
  log.Print(" ");
}

}  // namespace tolvarine
