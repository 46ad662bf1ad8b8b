// The only file that sees the kernel's own terminal header; <termios.h> redefines the same names.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "platform/posix/kernel_termios.h"

namespace tolvarine::platform::posix {

static_assert(BOTHER == kCustomRateCode);
static_assert(NCCS == std::tuple_size_v<decltype(KernelTermios::cc)>);

bool GetKernelTermios(int fd, KernelTermios& state) {
  termios2 raw{};
  if (ioctl(fd, TCGETS2, &raw) != 0) {
    return false;
  }
  state.iflag = raw.c_iflag;
  state.oflag = raw.c_oflag;
  state.cflag = raw.c_cflag;
  state.lflag = raw.c_lflag;
  state.line = raw.c_line;
  std::copy(std::begin(raw.c_cc), std::end(raw.c_cc), state.cc.begin());
  state.ispeed = raw.c_ispeed;
  state.ospeed = raw.c_ospeed;
  return true;
}

bool SetKernelTermios(int fd, const KernelTermios& state) {
  termios2 raw{};
  raw.c_iflag = state.iflag;
  raw.c_oflag = state.oflag;
  raw.c_cflag = state.cflag;
  raw.c_lflag = state.lflag;
  raw.c_line = state.line;
  std::copy(state.cc.begin(), state.cc.end(), std::begin(raw.c_cc));
  raw.c_ispeed = state.ispeed;
  raw.c_ospeed = state.ospeed;
  return ioctl(fd, TCSETS2, &raw) == 0;
}

}  // namespace tolvarine::platform::posix
