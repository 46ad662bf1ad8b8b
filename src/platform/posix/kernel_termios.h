#pragma once

#include <array>
#include <cstdint>

namespace tolvarine::platform::posix {

// The kernel's whole terminal state, numeric speeds included (its termios2). Kept free of both <termios.h>
// and <asm/termbits.h>, which cannot be included together, so that either side can use it.
struct KernelTermios {
  std::uint32_t iflag = 0;
  std::uint32_t oflag = 0;
  std::uint32_t cflag = 0;
  std::uint32_t lflag = 0;
  std::uint8_t line = 0;
  std::array<std::uint8_t, 19> cc{};
  std::uint32_t ispeed = 0;
  std::uint32_t ospeed = 0;

  friend bool operator==(const KernelTermios&, const KernelTermios&) = default;
};

// The rate code that tells the kernel to take the numeric speeds instead of a standard rate (BOTHER).
inline constexpr std::uint32_t kCustomRateCode = 0x1000;

// Reads and writes the state with TCGETS2 / TCSETS2; the write takes effect at once. False with errno set
// on failure.
bool GetKernelTermios(int fd, KernelTermios& state);
bool SetKernelTermios(int fd, const KernelTermios& state);

}  // namespace tolvarine::platform::posix
