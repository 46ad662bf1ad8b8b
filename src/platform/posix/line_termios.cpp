// Uses the kernel's terminal header for the flag names: it alone has the custom-rate code.
#include "platform/posix/line_termios.h"

#include <asm/termbits.h>

#include <array>
#include <utility>

namespace tolvarine::platform::posix {
namespace {

// Rates with a code of their own. The table is searched both ways: rate to code when settings are
// applied, code to rate when a state is read.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 30> kStandardRates{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
}};

// Input processing that would alter, swallow or act on received bytes, such as turning carriage
// returns into line feeds or taking XON and XOFF as flow control.
constexpr std::uint32_t kRawInputOff =
    IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF | IXANY | INPCK;
constexpr std::uint32_t kRawOutputOff = OPOST;
constexpr std::uint32_t kRawLocalOff = ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN;
// Byte size, parity, stop bits and RTS/CTS flow control. ApplyLineSettings clears this whole set
// before adding its own bits, and SettingsTook compares the same set.
constexpr std::uint32_t kFraming = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;

std::optional<std::uint32_t> StandardRateCode(std::uint32_t rate) {
  for (const auto& [value, code] : kStandardRates) {
    if (value == rate) {
      return code;
    }
  }
  return std::nullopt;
}

std::uint32_t RateOf(const KernelTermios& state) {
  const std::uint32_t code = state.cflag & CBAUD;
  if (code == BOTHER) {
    return state.ospeed;
  }
  for (const auto& [value, standard_code] : kStandardRates) {
    if (standard_code == code) {
      return value;
    }
  }
  // Reached for B0, the hang-up code, and for codes the table lacks.
  return 0;
}

std::optional<std::uint32_t> ByteSizeBits(std::uint8_t byte_size) {
  switch (byte_size) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    case 8:
      return CS8;
    default:
      return std::nullopt;
  }
}

std::uint32_t ParityBits(Parity parity) {
  switch (parity) {
    case Parity::None:
      return 0;
    case Parity::Odd:
      return PARENB | PARODD;
    case Parity::Even:
      return PARENB;
    case Parity::Mark:
      // With CMSPAR the parity bit is constant, and PARODD makes it one instead of zero.
      return PARENB | CMSPAR | PARODD;
    case Parity::Space:
      return PARENB | CMSPAR;
  }
  return 0;
}

// A UART sends one and a half stop bits after 5-bit bytes where it sends two after longer ones; the same
// flag selects both.
std::optional<std::uint32_t> StopBitsBits(StopBits stop_bits, std::uint8_t byte_size) {
  switch (stop_bits) {
    case StopBits::One:
      return 0;
    case StopBits::OnePointFive:
      return byte_size == 5 ? std::optional<std::uint32_t>(CSTOPB) : std::nullopt;
    case StopBits::Two:
      return byte_size != 5 ? std::optional<std::uint32_t>(CSTOPB) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

KernelTermios MakeRaw(KernelTermios state) {
  state.iflag &= ~kRawInputOff;
  state.oflag &= ~kRawOutputOff;
  state.lflag &= ~kRawLocalOff;
  // Ignore the modem-status lines and accept input, as a comm port does unless told otherwise.
  state.cflag |= CREAD | CLOCAL;
  // With both at 0 a read returns at once with whatever has arrived, even nothing, so any waiting
  // is left to the caller.
  state.cc[VMIN] = 0;
  state.cc[VTIME] = 0;
  return state;
}

std::optional<KernelTermios> ApplyLineSettings(const LineSettings& settings, const KernelTermios& current) {
  const std::optional<std::uint32_t> size = ByteSizeBits(settings.byte_size);
  const std::optional<std::uint32_t> stop = StopBitsBits(settings.stop_bits, settings.byte_size);
  // Refuses what cannot be set before any state is built: a rate of 0, a byte size outside 5 to 8,
  // or stop bits that do not fit the byte size, such as two with 5-bit bytes.
  if (settings.baud_rate == 0 || !size || !stop) {
    return std::nullopt;
  }
  KernelTermios next = MakeRaw(current);
  // CIBAUD 0 makes the input rate follow the output rate.
  next.cflag &= ~(CBAUD | CIBAUD | kFraming);
  // 115200 has a code and gets B115200; 250000 has none and gets BOTHER, which makes the kernel
  // take the numeric speeds set below.
  next.cflag |= StandardRateCode(settings.baud_rate).value_or(BOTHER);
  next.cflag |= *size | ParityBits(settings.parity) | *stop;
  if (settings.rts_cts_flow_control) {
    next.cflag |= CRTSCTS;
  }
  next.ispeed = settings.baud_rate;
  next.ospeed = settings.baud_rate;
  return next;
}

// Reads a state by the same rules ApplyLineSettings writes it, so CSTOPB means one and a half stop
// bits with 5-bit bytes and two with longer ones.
LineSettings LineSettingsFromTermios(const KernelTermios& state) {
  LineSettings settings;
  settings.baud_rate = RateOf(state);
  switch (state.cflag & CSIZE) {
    case CS5:
      settings.byte_size = 5;
      break;
    case CS6:
      settings.byte_size = 6;
      break;
    case CS7:
      settings.byte_size = 7;
      break;
    default:
      settings.byte_size = 8;
      break;
  }
  if ((state.cflag & PARENB) == 0) {
    settings.parity = Parity::None;
  } else if ((state.cflag & CMSPAR) != 0) {
    settings.parity = (state.cflag & PARODD) != 0 ? Parity::Mark : Parity::Space;
  } else {
    settings.parity = (state.cflag & PARODD) != 0 ? Parity::Odd : Parity::Even;
  }
  if ((state.cflag & CSTOPB) == 0) {
    settings.stop_bits = StopBits::One;
  } else {
    settings.stop_bits = settings.byte_size == 5 ? StopBits::OnePointFive : StopBits::Two;
  }
  settings.rts_cts_flow_control = (state.cflag & CRTSCTS) != 0;
  return settings;
}

// The kernel can accept a request and still not apply all of it, so the actual state has to be
// compared with the wanted one. Rates are compared as numbers: 115200 matches whether held as a
// standard or a custom code.
bool SettingsTook(const KernelTermios& wanted, const KernelTermios& actual) {
  return RateOf(actual) == RateOf(wanted) && (actual.cflag & kFraming) == (wanted.cflag & kFraming) &&
         (actual.iflag & kRawInputOff) == 0 && (actual.oflag & kRawOutputOff) == 0 &&
         (actual.lflag & kRawLocalOff) == 0 && actual.cc[VMIN] == 0 && actual.cc[VTIME] == 0;
}

}  // namespace tolvarine::platform::posix
