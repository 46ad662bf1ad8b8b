#include "platform/last_resort.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace tolvarine::platform {
namespace {

const char* guarded_program = "program";

[[noreturn]] void EndWithInternalError(const char* what) {
  std::fprintf(stderr, "%s: internal error: %s\n", guarded_program, what);
  std::fflush(stderr);
  std::_Exit(kExitInternalError);
}

void Explain(const std::exception_ptr& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& error) {
    EndWithInternalError(error.what());
  } catch (...) {
    EndWithInternalError("an exception of an unknown kind");
  }
}

// What std::terminate calls: an exception that left a thread, a noexcept function that threw.
[[noreturn]] void OnTerminate() {
  if (const std::exception_ptr thrown = std::current_exception()) {
    Explain(thrown);
  }
  EndWithInternalError("the program was ended by std::terminate");
}

// An abort from anywhere else (a failed check of the runtime's, which has said why already) ends the program
// with the same code rather than the system's: on Windows that is 3, which the command line means as
// "cancelled". Only what is safe in a signal handler happens here.
extern "C" void OnAbort(int /*signal*/) {
  std::_Exit(kExitInternalError);
}

}  // namespace

int RunAsLastResort(const char* program, const std::function<int()>& body) {
  guarded_program = program;
  std::set_terminate(OnTerminate);
  std::signal(SIGABRT, OnAbort);
  try {
    return body();
  } catch (...) {
    Explain(std::current_exception());
  }
  return kExitInternalError;
}

}  // namespace tolvarine::platform
