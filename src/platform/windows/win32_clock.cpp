#include "platform/windows/win32_clock.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <timeapi.h>

namespace tolvarine::platform::windows {
namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803 and later); older headers lack the name.
constexpr DWORD kHighResolutionTimer = 0x00000002;

HANDLE MakeTimer() {
  return ::CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
}

}  // namespace

Win32Clock::Win32Clock() {
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  counts_per_second_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  if (HANDLE probe = MakeTimer(); probe != nullptr) {
    ::CloseHandle(probe);
    high_resolution_timers_ = true;
  } else {
    ::timeBeginPeriod(1);
  }
}

Win32Clock::~Win32Clock() {
  if (!high_resolution_timers_) {
    ::timeEndPeriod(1);
  }
}

void Win32Clock::Sleep(std::chrono::milliseconds duration) {
  if (duration <= std::chrono::milliseconds::zero()) {
    ::Sleep(0);
    return;
  }
  // A timer of its own for each sleep: the clock may sleep on several threads at once.
  HANDLE timer = high_resolution_timers_ ? MakeTimer() : nullptr;
  if (timer == nullptr) {
    ::Sleep(static_cast<DWORD>(duration.count()));
    return;
  }
  // Relative due times are negative, in units of 100 ns.
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>(duration.count()) * 10'000;
  if (::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0) {
    ::WaitForSingleObject(timer, INFINITE);
  } else {
    ::Sleep(static_cast<DWORD>(duration.count()));
  }
  ::CloseHandle(timer);
}

std::uint32_t Win32Clock::TickCount() {
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  const std::int64_t seconds = now.QuadPart / counts_per_second_;
  const std::int64_t rest = now.QuadPart % counts_per_second_;
  return static_cast<std::uint32_t>(seconds * 1000 + rest * 1000 / counts_per_second_);
}

}  // namespace tolvarine::platform::windows
