// A console write takes whole characters: a UTF-8 sequence cut at the end of what the program has written
// so far waits for its rest, and no write splits one into two replacement characters.
#include "cli/windows/console_output.h"

#include <gtest/gtest.h>

namespace tolvarine::cli {
namespace {

TEST(ConsoleOutput, WritesUpToTheLastWholeUtf8Sequence) {
  struct Case {
    const char* what;
    std::string_view text;
    std::size_t whole;
  };
  const Case cases[] = {
      {"nothing", "", 0},
      {"ASCII", "COM5\n", 5},
      {"a whole Cyrillic letter", "\xd0\xae", 2},
      {"the first byte of two", "a\xd0", 1},
      {"two bytes of a CJK character's three", "a\xe8\xa8", 1},
      {"a whole CJK character", "\xe8\xa8\xad", 3},
      {"three bytes of four", "\xf0\x9f\x98", 0},
      {"a whole four-byte sequence", "\xf0\x9f\x98\x80", 4},
      {"a stray continuation byte is shown, not held", "a\x80", 2},
      {"a byte that starts nothing is shown, not held", "a\xff", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WholeUtf8Length(c.text), c.whole);
  }
}

}  // namespace
}  // namespace tolvarine::cli
