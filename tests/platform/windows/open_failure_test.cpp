// What a comm port that would not open tells the user.
#include "platform/windows/open_failure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/port_problem_text.h"

namespace tolvarine::platform::windows {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(WindowsOpenFailure, ErrorsMapToTheirKindWithTheNameTheUserKnows) {
  struct Case {
    DWORD code;
    AccessDeniedMeans meaning;
    PortProblemKind kind;
    const char* said;
    const char* not_said;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, AccessDeniedMeans::HeldByAnotherProgram, PortProblemKind::Absent,
       "There is no serial port COM12", "Another"},
      {ERROR_PATH_NOT_FOUND, AccessDeniedMeans::HeldByAnotherProgram, PortProblemKind::Absent,
       "There is no serial port COM12", "Another"},
      {ERROR_ACCESS_DENIED, AccessDeniedMeans::HeldByAnotherProgram, PortProblemKind::Busy,
       "Another program is using COM12", "permission"},
      // Under wine a second opener is never refused: "access denied" is the Linux device's permission.
      {ERROR_ACCESS_DENIED, AccessDeniedMeans::NoPermission, PortProblemKind::NoPermission,
       "No permission to open COM12 (Windows error 5: under wine", "Another program"},
      {ERROR_SHARING_VIOLATION, AccessDeniedMeans::NoPermission, PortProblemKind::Busy,
       "Another program is using COM12", "permission"},
      {ERROR_GEN_FAILURE, AccessDeniedMeans::HeldByAnotherProgram, PortProblemKind::DriverError,
       "Cannot open COM12: Windows error 31.", "Another"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const PortProblem problem = DiagnoseOpenFailure(c.code, R"(\\.\COM12)", c.meaning);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.port, "COM12");
    std::string text;
    for (const std::string& line : ExplainPortProblem(problem)) {
      text += line + "\n";
    }
    EXPECT_THAT(text, HasSubstr(c.said));
    EXPECT_THAT(text, Not(HasSubstr(c.not_said)));
  }
}

TEST(WindowsOpenFailure, ShortNamesHaveNoPrefixToStrip) {
  EXPECT_EQ(PortNameOfPath("COM3"), "COM3");
  EXPECT_EQ(PortNameOfPath(R"(\\.\COM255)"), "COM255");
}

}  // namespace
}  // namespace tolvarine::platform::windows
