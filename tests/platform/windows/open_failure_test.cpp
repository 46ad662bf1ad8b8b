// What a comm port that would not open tells the user.
#include "platform/windows/open_failure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace tolvarine::platform::windows {
namespace {

using ::testing::HasSubstr;

TEST(WindowsOpenFailure, ErrorsMapToTheirKindWithTheNameTheUserKnows) {
  struct Case {
    DWORD code;
    OpenError error;
    const char* hint_part;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, OpenError::NotFound, "There is no serial port COM12"},
      {ERROR_PATH_NOT_FOUND, OpenError::NotFound, "There is no serial port COM12"},
      {ERROR_ACCESS_DENIED, OpenError::Busy, "Another program is using COM12"},
      {ERROR_SHARING_VIOLATION, OpenError::Busy, "Another program is using COM12"},
      {ERROR_GEN_FAILURE, OpenError::Failed, "Cannot open COM12: Windows error 31."},
  };
  for (const Case& c : cases) {
    const OpenFailure failure = DescribeOpenFailure(c.code, R"(\\.\COM12)");
    EXPECT_EQ(failure.error, c.error) << c.code;
    EXPECT_THAT(failure.hint, HasSubstr(c.hint_part)) << c.code;
  }
}

TEST(WindowsOpenFailure, ShortNamesHaveNoPrefixToStrip) {
  EXPECT_EQ(PortNameOfPath("COM3"), "COM3");
  EXPECT_EQ(PortNameOfPath(R"(\\.\COM255)"), "COM255");
}

}  // namespace
}  // namespace tolvarine::platform::windows
