// The comm port's device-control block: what the program changes and what it keeps.
#include "platform/windows/line_dcb.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolvarine::platform::windows {
namespace {

// A port as a terminal program or a freshly plugged device's driver may leave it: software flow control on,
// error-character replacement, NUL stripping, parity checking and abort-on-error, DTR and DSR handshakes.
DCB PortAsFound() {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = 9600;
  dcb.ByteSize = 7;
  dcb.Parity = EVENPARITY;
  dcb.StopBits = TWOSTOPBITS;
  dcb.fBinary = 0;
  dcb.fParity = 1;
  dcb.fOutxDsrFlow = 1;
  dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
  dcb.fDsrSensitivity = 1;
  dcb.fOutX = 1;
  dcb.fInX = 1;
  dcb.fErrorChar = 1;
  dcb.fNull = 1;
  dcb.fAbortOnError = 1;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.ErrorChar = '?';
  dcb.XonLim = 2048;
  return dcb;
}

constexpr LineSettings kBoxLine{
    .baud_rate = 1'000'000, .byte_size = 8, .parity = Parity::None, .stop_bits = StopBits::One};

TEST(LineDcb, ApplyingSetsTheLineAndMakesItBinaryClean) {
  const DCB applied = ApplyLineSettings(kBoxLine, PortAsFound());
  EXPECT_EQ(applied.BaudRate, 1'000'000u);
  EXPECT_EQ(applied.ByteSize, 8);
  EXPECT_EQ(applied.Parity, NOPARITY);
  EXPECT_EQ(applied.StopBits, ONESTOPBIT);
  // No byte value is special any more.
  EXPECT_EQ(applied.fBinary, 1u);
  EXPECT_EQ(applied.fOutX, 0u);
  EXPECT_EQ(applied.fInX, 0u);
  EXPECT_EQ(applied.fErrorChar, 0u);
  EXPECT_EQ(applied.fNull, 0u);
  EXPECT_EQ(applied.fParity, 0u);
  EXPECT_EQ(applied.fAbortOnError, 0u);
}

TEST(LineDcb, ApplyingKeepsTheModemLinesAndHardwareFlowControl) {
  const DCB found = PortAsFound();
  const DCB applied = ApplyLineSettings(kBoxLine, found);
  EXPECT_EQ(applied.fDtrControl, static_cast<DWORD>(DTR_CONTROL_HANDSHAKE));
  EXPECT_EQ(applied.fOutxDsrFlow, 1u);
  EXPECT_EQ(applied.fDsrSensitivity, 1u);
  EXPECT_EQ(applied.fOutxCtsFlow, 0u);
  EXPECT_EQ(applied.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
  EXPECT_EQ(applied.XonChar, found.XonChar);
  EXPECT_EQ(applied.XoffChar, found.XoffChar);
  EXPECT_EQ(applied.XonLim, found.XonLim);
}

TEST(LineDcb, ACleanPortReadBackAppliesUnchanged) {
  DCB found = ApplyLineSettings(kBoxLine, PortAsFound());
  found.fOutxCtsFlow = 1;
  found.fRtsControl = RTS_CONTROL_HANDSHAKE;
  const LineSettings read = LineSettingsFromDcb(found);
  EXPECT_EQ(read.baud_rate, 1'000'000u);
  EXPECT_EQ(read.byte_size, 8);
  EXPECT_EQ(read.parity, Parity::None);
  EXPECT_EQ(read.stop_bits, StopBits::One);
  EXPECT_TRUE(read.rts_cts_flow_control);
  const DCB applied = ApplyLineSettings(read, found);
  EXPECT_EQ(std::memcmp(&applied, &found, sizeof(DCB)), 0);
}

TEST(LineDcb, HandshakeIsSwitchedOnlyWhenAskedForTheOtherOne) {
  DCB found = PortAsFound();
  LineSettings settings = LineSettingsFromDcb(found);
  settings.rts_cts_flow_control = true;
  DCB on = ApplyLineSettings(settings, found);
  EXPECT_EQ(on.fOutxCtsFlow, 1u);
  EXPECT_EQ(on.fRtsControl, static_cast<DWORD>(RTS_CONTROL_HANDSHAKE));
  settings.rts_cts_flow_control = false;
  DCB off = ApplyLineSettings(settings, on);
  EXPECT_EQ(off.fOutxCtsFlow, 0u);
  EXPECT_EQ(off.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
}

TEST(LineDcb, ARateTheDriverReplacedIsNotTaken) {
  const DCB wanted = ApplyLineSettings({.baud_rate = 250'000, .byte_size = 8}, PortAsFound());
  DCB actual = wanted;
  EXPECT_TRUE(SettingsTook(wanted, actual));
  // What wine does with a rate it cannot set: TRUE from SetCommState, 38400 in the state read back.
  actual.BaudRate = 38'400;
  EXPECT_FALSE(SettingsTook(wanted, actual));
  actual = wanted;
  actual.ByteSize = 7;
  EXPECT_FALSE(SettingsTook(wanted, actual));
}

}  // namespace
}  // namespace tolvarine::platform::windows
