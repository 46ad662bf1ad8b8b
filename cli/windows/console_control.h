#pragma once

#include <windows.h>

namespace tolvarine::cli {

// The console control handler InterruptSignals installs, for the tests: the console calls it on a thread of
// its own with the event that happened.
BOOL WINAPI OnConsoleControl(DWORD event);

}  // namespace tolvarine::cli
