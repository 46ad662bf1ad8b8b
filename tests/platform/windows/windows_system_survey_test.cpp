// The Windows survey on the system it runs on (under wine in the cross build's tests).
#include "platform/windows/windows_system_survey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tolvarine::platform::windows {
namespace {

TEST(WindowsSystemSurvey, NamesTheSystemsOwnVersionAndNoPortTakers) {
  WindowsSystemSurvey survey;
  // The system's own version, not the one a program without a manifest is shown (6.2, build 9200).
  EXPECT_THAT(survey.SystemVersion(),
              ::testing::MatchesRegex("Windows [0-9]+\\.[0-9]+ \\(build [0-9]+\\)(, under wine .+)?"));
  EXPECT_THAT(survey.SystemVersion(), ::testing::Not(::testing::HasSubstr("(build 9200)")));
  EXPECT_TRUE(survey.PortTakers().empty());
  EXPECT_TRUE(survey.Surroundings("COM5", {}).takers.empty());
}

}  // namespace
}  // namespace tolvarine::platform::windows
