// The Windows survey on the system it runs on (under wine in the cross build's tests).
#include "platform/windows/windows_system_survey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tolvarine::platform::windows {
namespace {

TEST(WindowsSystemSurvey, NamesTheSystemsOwnVersionAndNoPortTakers) {
  WindowsSystemSurvey survey;
  // The system's own version, not the one a program without a manifest is shown (6.2, build 9200).
  const std::string version = survey.SystemVersion();
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(Windows \d+\.\d+ \(build \d+\)(, under wine .+)?)")))
      << version;
  EXPECT_THAT(version, ::testing::Not(::testing::HasSubstr("(build 9200)")));
  EXPECT_TRUE(survey.PortTakers().empty());
  EXPECT_TRUE(survey.Surroundings("COM5", {}).takers.empty());
}

}  // namespace
}  // namespace tolvarine::platform::windows
