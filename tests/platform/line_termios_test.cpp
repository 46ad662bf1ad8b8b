/*
 * Converts between line settings and the kernel's terminal state on plain values, with no device
 * involved. Most tests start from Cooked(), whose flags are largely wrong for a binary line, and
 * check what ApplyLineSettings changes, keeps or refuses; an empty optional is a refusal.
 * LineSettingsFromTermios goes the other way, and SettingsTook compares the state asked for with
 * the one reported back.
 */
#include "platform/posix/line_termios.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cstdint>
#include <vector>

namespace tolvarine::platform::posix {
namespace {

// Where the input rate code sits in the control flags (CIBAUD).
constexpr std::uint32_t kInputRateShift = 16;

// A terminal as a login shell leaves it: line editing, echo, CR/LF translation, XON/XOFF, 7 bits with odd
// parity and two stop bits at 9600 baud, a separate input rate, reads waiting for one byte.
KernelTermios Cooked() {
  KernelTermios state;
  state.iflag = ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | BRKINT | PARMRK | INPCK | IUCLC;
  state.oflag = OPOST | ONLCR;
  state.lflag = ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN;
  // The input rate code differs from the output code on purpose of the test: if it stayed in
  // place, the line would receive at 4800 baud while sending at the new rate.
  state.cflag = B9600 | (B4800 << kInputRateShift) | CS7 | PARENB | PARODD | CSTOPB | HUPCL;
  state.cc[VMIN] = 1;
  state.cc[VTIME] = 5;
  state.cc[VINTR] = 3;
  state.ispeed = 4800;
  state.ospeed = 9600;
  return state;
}

LineSettings Link(std::uint32_t rate) {
  return {.baud_rate = rate, .byte_size = 8, .parity = Parity::None, .stop_bits = StopBits::One};
}

TEST(ApplyLineSettings, PutsTheLineIntoRawModeWithEightBitsNoParityAndOneStopBit) {
  const std::optional<KernelTermios> next = ApplyLineSettings(Link(115200), Cooked());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->iflag, 0U);
  EXPECT_EQ(next->oflag & OPOST, 0U);
  EXPECT_EQ(next->lflag, 0U);
  EXPECT_EQ(next->cflag & CSIZE, static_cast<std::uint32_t>(CS8));
  EXPECT_EQ(next->cflag & (PARENB | PARODD | CMSPAR | CSTOPB), 0U);
  // Cooked() lacks CREAD and CLOCAL, so they have to be added: without CREAD nothing is received,
  // and without CLOCAL the modem control lines affect the port. HUPCL was set before and must
  // survive.
  EXPECT_EQ(next->cflag & (CREAD | CLOCAL | HUPCL), static_cast<std::uint32_t>(CREAD | CLOCAL | HUPCL));
  EXPECT_EQ(next->cflag & CIBAUD, 0U) << "the input rate follows the output rate";
  // With VMIN and VTIME both 0 a read returns at once with whatever has arrived, possibly nothing,
  // so any waiting has to happen outside the terminal layer.
  EXPECT_EQ(next->cc[VMIN], 0);
  EXPECT_EQ(next->cc[VTIME], 0);
  EXPECT_EQ(next->cc[VINTR], 3) << "unrelated control characters stay";
}

TEST(ApplyLineSettings, UsesTheRateCodeForStandardRatesAndTheNumericSpeedForOthers) {
  struct Case {
    std::uint32_t rate;
    std::uint32_t code;
  };
  // The speed fields hold the number in both kinds of case. For 250000 the CBAUD bits become
  // kCustomRateCode, and ospeed and ispeed are 250000; 115200 keeps its own code and fills the
  // fields as well.
  for (const Case c : std::vector<Case>{{115200, B115200},
                                        {1000000, B1000000},
                                        {9600, B9600},
                                        {250000, kCustomRateCode},
                                        {1234567, kCustomRateCode}}) {
    SCOPED_TRACE(c.rate);
    const std::optional<KernelTermios> next = ApplyLineSettings(Link(c.rate), Cooked());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->cflag & CBAUD, c.code);
    EXPECT_EQ(next->ospeed, c.rate);
    EXPECT_EQ(next->ispeed, c.rate);
    EXPECT_EQ(LineSettingsFromTermios(*next).baud_rate, c.rate);
  }
}

TEST(ApplyLineSettings, HardwareFlowControlIsWrittenBackAsItWasRead) {
  for (const bool flow_control : {false, true}) {
    SCOPED_TRACE(flow_control);
    KernelTermios current = Cooked();
    current.cflag |= flow_control ? CRTSCTS : 0;
    // What the link does: read the settings, change rate and framing, write them back.
    LineSettings settings = LineSettingsFromTermios(current);
    EXPECT_EQ(settings.rts_cts_flow_control, flow_control);
    settings.baud_rate = 1000000;
    settings.byte_size = 8;
    settings.parity = Parity::None;
    settings.stop_bits = StopBits::One;
    const std::optional<KernelTermios> next = ApplyLineSettings(settings, current);
    ASSERT_TRUE(next);
    EXPECT_EQ((next->cflag & CRTSCTS) != 0, flow_control);
  }
  // Settings that could not be read come back zeroed: flow control then goes off, as on a comm port.
  KernelTermios with_flow_control = Cooked();
  // The settings decide, not the state they are applied to: CRTSCTS is set here, yet the result
  // has it cleared, because Link() does not ask for flow control.
  with_flow_control.cflag |= CRTSCTS;
  const std::optional<KernelTermios> next = ApplyLineSettings(Link(115200), with_flow_control);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->cflag & CRTSCTS, 0U);
}

TEST(ApplyLineSettings, FramingTakesAndReadsBackTheSame) {
  struct Case {
    std::uint8_t byte_size;
    Parity parity;
    StopBits stop_bits;
    std::uint32_t bits;
  };
  // CMSPAR turns odd parity into mark and even parity into space. One and a half stop bits share
  // CSTOPB with two, so the byte size tells them apart when reading back: CS5 with CSTOPB is
  // OnePointFive, CS8 with CSTOPB is Two.
  for (const Case c : std::vector<Case>{{8, Parity::None, StopBits::One, CS8},
                                        {7, Parity::Even, StopBits::One, CS7 | PARENB},
                                        {8, Parity::Odd, StopBits::Two, CS8 | PARENB | PARODD | CSTOPB},
                                        {8, Parity::Mark, StopBits::One, CS8 | PARENB | PARODD | CMSPAR},
                                        {6, Parity::Space, StopBits::One, CS6 | PARENB | CMSPAR},
                                        {5, Parity::None, StopBits::OnePointFive, CS5 | CSTOPB}}) {
    const LineSettings settings{
        .baud_rate = 115200, .byte_size = c.byte_size, .parity = c.parity, .stop_bits = c.stop_bits};
    SCOPED_TRACE(testing::Message() << int{c.byte_size} << " bits, parity " << static_cast<int>(c.parity));
    const std::optional<KernelTermios> next = ApplyLineSettings(settings, Cooked());
    ASSERT_TRUE(next);
    // The mask covers all framing bits, so leftovers from Cooked() fail too: the first case passes
    // only if CS7, PARENB, PARODD and CSTOPB are all gone.
    EXPECT_EQ(next->cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.bits);
    const LineSettings back = LineSettingsFromTermios(*next);
    EXPECT_EQ(back.byte_size, c.byte_size);
    EXPECT_EQ(back.parity, c.parity);
    EXPECT_EQ(back.stop_bits, c.stop_bits);
  }
}

TEST(ApplyLineSettings, RefusesWhatNoUartCanDo) {
  const auto with = [](std::uint32_t rate, std::uint8_t byte_size, StopBits stop_bits) {
    return LineSettings{.baud_rate = rate, .byte_size = byte_size, .stop_bits = stop_bits};
  };
  EXPECT_FALSE(ApplyLineSettings(with(0, 8, StopBits::One), Cooked())) << "rate 0 hangs up the line";
  // Data bits must lie between 5 and 8. The stop bits depend on them: Two is refused with 5 data
  // bits, OnePointFive with 8.
  EXPECT_FALSE(ApplyLineSettings(with(115200, 9, StopBits::One), Cooked()));
  EXPECT_FALSE(ApplyLineSettings(with(115200, 4, StopBits::One), Cooked()));
  EXPECT_FALSE(ApplyLineSettings(with(115200, 5, StopBits::Two), Cooked()));
  EXPECT_FALSE(ApplyLineSettings(with(115200, 8, StopBits::OnePointFive), Cooked()));
}

TEST(SettingsTook, ComparesRateFramingFlowControlAndRawModeOnly) {
  const KernelTermios wanted = *ApplyLineSettings(Link(1000000), Cooked());
  EXPECT_TRUE(SettingsTook(wanted, wanted));

  KernelTermios other_bits = wanted;
  // HUPCL and the input speed may differ without the settings counting as not taken.
  other_bits.cflag ^= HUPCL;
  other_bits.ispeed = 0;
  EXPECT_TRUE(SettingsTook(wanted, other_bits));

  KernelTermios slower = wanted;
  // Only the rate code changes; ospeed still says 1000000, so the difference has to be found in
  // the CBAUD bits.
  slower.cflag = (slower.cflag & ~CBAUD) | B921600;
  EXPECT_FALSE(SettingsTook(wanted, slower)) << "a converter that does not know the rate";

  // A pseudo-terminal forces 8 bits without parity whatever it was asked for.
  const LineSettings seven_even{.baud_rate = 115200, .byte_size = 7, .parity = Parity::Even};
  const KernelTermios asked = *ApplyLineSettings(seven_even, Cooked());
  KernelTermios forced = asked;
  forced.cflag = (forced.cflag & ~(CSIZE | PARENB)) | CS8;
  EXPECT_FALSE(SettingsTook(asked, forced));

  KernelTermios no_flow_control = wanted;
  // CRTSCTS is clear in the wanted state, so the XOR sets it: the terminal reports flow control
  // that was not asked for.
  no_flow_control.cflag ^= CRTSCTS;
  EXPECT_FALSE(SettingsTook(wanted, no_flow_control));

  KernelTermios echoing = wanted;
  echoing.lflag |= ECHO;
  EXPECT_FALSE(SettingsTook(wanted, echoing));

  KernelTermios custom = *ApplyLineSettings(Link(250000), Cooked());
  KernelTermios custom_rounded = custom;
  // Both states carry the same custom rate code, so only ospeed can show the difference. The
  // comparison is exact: 249600 instead of 250000 already counts as not taken.
  custom_rounded.ospeed = 249600;
  EXPECT_FALSE(SettingsTook(custom, custom_rounded));
}

}  // namespace
}  // namespace tolvarine::platform::posix
