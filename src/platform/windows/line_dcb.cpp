#include "platform/windows/line_dcb.h"

namespace tolvarine::platform::windows {
namespace {

static_assert(NOPARITY == static_cast<int>(Parity::None) && ODDPARITY == static_cast<int>(Parity::Odd) &&
              EVENPARITY == static_cast<int>(Parity::Even) && MARKPARITY == static_cast<int>(Parity::Mark) &&
              SPACEPARITY == static_cast<int>(Parity::Space));
static_assert(ONESTOPBIT == static_cast<int>(StopBits::One) &&
              ONE5STOPBITS == static_cast<int>(StopBits::OnePointFive) &&
              TWOSTOPBITS == static_cast<int>(StopBits::Two));

bool HasRtsCtsHandshake(const DCB& dcb) {
  return dcb.fOutxCtsFlow != 0 && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
}

}  // namespace

LineSettings LineSettingsFromDcb(const DCB& dcb) {
  return {.baud_rate = dcb.BaudRate,
          .byte_size = dcb.ByteSize,
          .parity = dcb.Parity <= SPACEPARITY ? static_cast<Parity>(dcb.Parity) : Parity::None,
          .stop_bits = dcb.StopBits <= TWOSTOPBITS ? static_cast<StopBits>(dcb.StopBits) : StopBits::One,
          .rts_cts_flow_control = HasRtsCtsHandshake(dcb)};
}

DCB ApplyLineSettings(const LineSettings& settings, DCB current) {
  current.DCBlength = sizeof(DCB);
  current.BaudRate = settings.baud_rate;
  current.ByteSize = settings.byte_size;
  current.Parity = static_cast<BYTE>(settings.parity);
  current.StopBits = static_cast<BYTE>(settings.stop_bits);
  // Binary-clean whatever the driver or the last program left set: with XON/XOFF on, every 0x11 and 0x13 the
  // box sends would vanish and an 0x13 would stop our own output; error-character replacement, NUL stripping,
  // parity checking and abort-on-error would alter or cut the frames the same way.
  current.fBinary = 1;
  current.fOutX = 0;
  current.fInX = 0;
  current.fErrorChar = 0;
  current.fNull = 0;
  current.fParity = 0;
  current.fAbortOnError = 0;
  if (settings.rts_cts_flow_control != HasRtsCtsHandshake(current)) {
    current.fOutxCtsFlow = settings.rts_cts_flow_control ? 1 : 0;
    current.fRtsControl = settings.rts_cts_flow_control ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  }
  return current;
}

bool SettingsTook(const DCB& wanted, const DCB& actual) {
  return wanted.BaudRate == actual.BaudRate && wanted.ByteSize == actual.ByteSize &&
         wanted.Parity == actual.Parity && wanted.StopBits == actual.StopBits;
}

}  // namespace tolvarine::platform::windows
