#include "cli/followed_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tolvarine::cli {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(EscapedBytes, TextAndLineEndsPassOtherBytesAreEscapedUnambiguously) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"lv=7 ok\r\n\tx", "lv=7 ok\r\n\tx"},
      {std::string("a\x1a\0b", 4), "a\\x1a\\x00b"},
      {"\x7f\x80\xff", "\\x7f\\x80\\xff"},
      {"C:\\x41", "C:\\\\x41"},  // a backslash the box sent is not taken for an escape
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapedBytes(Bytes(c.bytes)), c.shown);
  }
}

TEST(FollowedOutput, BytesBeforeTheHeadingWaitForItAndTheLastLineIsEnded) {
  std::ostringstream out;
  FollowedOutput followed(out);
  followed.Bytes(Bytes("early "));
  followed.Begin("Debug Trace\n");
  followed.Bytes(Bytes("late"));
  followed.End();
  EXPECT_EQ(out.str(), "Debug Trace\nearly late\n");

  std::ostringstream quiet;
  FollowedOutput nothing_came(quiet);
  nothing_came.Begin("Debug Trace\n");
  nothing_came.End();
  EXPECT_EQ(quiet.str(), "Debug Trace\n");
}

}  // namespace
}  // namespace tolvarine::cli
