/*
 * Turns the error number of a failed open into an OpenError and a hint for the user, from plain
 * values and without opening anything.
 */
#include "platform/posix/open_failure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace tolvarine::platform::posix {
namespace {

using testing::HasSubstr;

TEST(DescribeOpenFailure, SortsTheErrorsALinuxUserMeets) {
  struct Case {
    int error_number;
    OpenError error;
  };
  // Several error numbers share one category, and EIO, which has none of its own, ends up as
  // Failed. The hint has to name the device path in each of these cases.
  for (const Case c : std::vector<Case>{{ENOENT, OpenError::NotFound},
                                        {ENXIO, OpenError::NotFound},
                                        {ENODEV, OpenError::NotFound},
                                        {EBUSY, OpenError::Busy},
                                        {EWOULDBLOCK, OpenError::Busy},
                                        {EACCES, OpenError::AccessDenied},
                                        {EPERM, OpenError::AccessDenied},
                                        {ENOTTY, OpenError::NotASerialPort},
                                        {EIO, OpenError::Failed}}) {
    SCOPED_TRACE(c.error_number);
    const OpenFailure failure = DescribeOpenFailure(c.error_number, "/dev/ttyUSB0", "");
    EXPECT_EQ(failure.error, c.error);
    EXPECT_THAT(failure.hint, HasSubstr("/dev/ttyUSB0"));
  }
}

TEST(DescribeOpenFailure, PermissionHintNamesTheGroupThatOwnsTheDevice) {
  EXPECT_THAT(DescribeOpenFailure(EACCES, "/dev/ttyACM0", "uucp").hint, HasSubstr("usermod -aG uucp"));
  // Without a group name the hint falls back to dialout, so the command it suggests is still
  // complete.
  EXPECT_THAT(DescribeOpenFailure(EACCES, "/dev/ttyACM0", "").hint, HasSubstr("usermod -aG dialout"));
}

}  // namespace
}  // namespace tolvarine::platform::posix
