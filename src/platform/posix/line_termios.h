#pragma once

#include <optional>

#include "platform/posix/kernel_termios.h"
#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// The terminal state in which bytes pass unchanged both ways, as through a comm port: no echo, no line
// editing, no signals, no CR/LF translation, no XON/XOFF, and reads that never wait in the kernel (VMIN and
// VTIME 0, the port's own time-outs govern). The rate and the framing stay as they are.
KernelTermios MakeRaw(KernelTermios state);

// `current` changed to the rate, byte size, parity, stop bits and hardware flow control of `settings`, in raw
// mode, with the input rate following the output rate. Standard rates use their rate code, any other rate
// the numeric speed. Nullopt when the settings cannot be expressed: a rate of 0 (that would hang up the
// line), a byte size outside 5 to 8, two stop bits with five data bits or one and a half with more.
std::optional<KernelTermios> ApplyLineSettings(const LineSettings& settings, const KernelTermios& current);

// The settings that `state` stands for. An unknown rate code reads as rate 0.
LineSettings LineSettingsFromTermios(const KernelTermios& state);

// Whether the driver kept what was asked for: the same rate, framing and flow control, and raw mode. A
// driver may refuse part of a request and still report success (a pseudo-terminal forces 8 bits and no
// parity, a converter may not know 1,000,000 baud), so the state is read back and compared.
bool SettingsTook(const KernelTermios& wanted, const KernelTermios& actual);

}  // namespace tolvarine::platform::posix
