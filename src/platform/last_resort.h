#pragma once

#include <functional>

namespace tolvarine::platform {

// The exit code of a program ended by a fault of its own rather than by what it was asked to do.
inline constexpr int kExitInternalError = 70;

// Runs a program's body to its exit code. Failures travel as values; should an exception escape all the
// same, from the body or from any other thread, the program ends with "PROGRAM: internal error: WHAT" on
// standard error and kExitInternalError, never by the system's abort, whose code (3 on Windows) could be read
// as one of the program's own. `program` must outlive the call.
int RunAsLastResort(const char* program, const std::function<int()>& body);

}  // namespace tolvarine::platform
