// A program's last resort: whatever escapes its body, or another thread, ends it with its own exit code and a
// sentence, never with the system's abort.
#include "platform/last_resort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

namespace tolvarine::platform {
namespace {

TEST(LastResortDeathTest, WhatEscapesEndsTheProgramWithItsOwnCodeAndASentence) {
  struct Case {
    const char* name;
    std::function<int()> body;
    const char* said;
  };
  const Case cases[] = {
      {"thrown by the body", []() -> int { throw std::runtime_error("no such thing"); },
       "tolvarine-test: internal error: no such thing"},
      {"thrown on another thread",
       [] {
         std::thread([] { throw std::length_error("too long"); }).join();
         return 0;
       },
       "tolvarine-test: internal error: too long"},
      {"an abort", []() -> int { std::abort(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(RunAsLastResort("tolvarine-test", c.body), ::testing::ExitedWithCode(kExitInternalError),
                c.said);
  }
  EXPECT_EQ(RunAsLastResort("tolvarine-test", [] { return 5; }), 5);
}

}  // namespace
}  // namespace tolvarine::platform
