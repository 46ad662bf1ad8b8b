#include "link/boot_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/debug_output.h"
#include "support/session_fixture.h"

namespace tolvarine {
namespace {

using test_support::SessionFixture;
using Bytes = std::vector<std::uint8_t>;

const Bytes kReboot5A = {0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0x5A, 0x00};
const Bytes kRebootA5 = {0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0xA5, 0x00};

struct SentFrame {
  Bytes bytes;
  std::uint32_t baud;
  friend bool operator==(const SentFrame&, const SentFrame&) = default;
};

std::vector<SentFrame> Sent(const SessionFixture& f) {
  std::vector<SentFrame> sent;
  for (const sim::WriteRecord& record : f.sim.driver.WriteLog(f.sim.port_name)) {
    sent.push_back({record.sent, record.baud});
  }
  return sent;
}

TEST(RebootDevice, SendsThePairAtBothRatesAndRestartsTheBox) {
  SessionFixture f;
  f.session.Link().SetPortName("COM5");
  ASSERT_TRUE(f.session.Link().OpenDevicePort());

  RebootDevice(f.session);
  EXPECT_EQ(Sent(f),
            (std::vector<SentFrame>{{kReboot5A, 1'000'000},
                                    {kReboot5A, 1'000'000},  // nothing listens at 1,000,000: sent again
                                    {kRebootA5, 1'000'000},
                                    {kRebootA5, 1'000'000},
                                    {kReboot5A, 115'200},
                                    {kRebootA5, 115'200}}));
  EXPECT_EQ(f.sim.BoxNow().RestartCount(), 1u);
  EXPECT_EQ(f.sim.driver.Port("COM5").line.baud_rate, 115'200u);
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::NoReply);  // from the unanswered pair at 1,000,000
}

TEST(RebootDevice, GoesThroughAllFourExchangesWhenNothingAnswers) {
  SessionFixture f;
  f.sim.driver.AddSilentPort("COM9");
  f.session.Link().SetPortName("COM9");
  ASSERT_TRUE(f.session.Link().OpenDevicePort());

  RebootDevice(f.session);
  std::vector<Bytes> frames;
  for (const sim::WriteRecord& record : f.sim.driver.WriteLog("COM9")) {
    frames.push_back(record.sent);
  }
  EXPECT_EQ(frames, (std::vector<Bytes>{kReboot5A, kReboot5A, kRebootA5, kRebootA5, kReboot5A, kReboot5A,
                                        kRebootA5, kRebootA5}));
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::NoReply);
  EXPECT_TRUE(f.Lines().empty());
}

TEST(SyncBursts, GoOutAsBurstsThatNeverFail) {
  struct Case {
    void (*send)(DeviceSession&);
    std::size_t frames;
  } cases[] = {{SendSyncBurst, 101}, {SendSyncTail, 11}};
  for (const Case& c : cases) {
    SessionFixture f;
    f.session.Link().SetPortName("COM5");
    ASSERT_TRUE(f.session.Link().OpenDevicePort());
    f.sim.driver.Faults("COM5").write = sim::FaultOnEveryWrite({sim::WriteFault::Fails});

    const sim::SimTime start = f.sim.clock.Now();
    c.send(f.session);
    EXPECT_EQ(f.sim.driver.WriteLog("COM5").size(), c.frames);
    EXPECT_GE(f.sim.clock.Now() - start, std::chrono::milliseconds(5) * c.frames);
  }
}

TEST(DebugOutput, TurnedOffByExchangeIsWrittenOnceAndNeedsNoReply) {
  SessionFixture f;
  f.session.Link().SetPortName("COM5");
  // The port is not open yet: the exchange opens it.
  EXPECT_TRUE(DebugOutput(f.session).TurnOffByExchange());
  EXPECT_EQ(f.Writes(), (std::vector<Bytes>{{0x2F, 0x71}}));

  f.sim.driver.Faults("COM5").write = sim::FaultOnEveryWrite({sim::WriteFault::Fails});
  EXPECT_FALSE(DebugOutput(f.session).TurnOffByExchange());
  EXPECT_EQ(f.Lines(), std::vector<std::string>{" Write COMM port error !!!!"});
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::WriteError);
}

TEST(ExchangeOpeningPort, AnUnansweredFrameFailsWithStatusSix) {
  SessionFixture f;
  f.sim.driver.AddSilentPort("COM9");
  f.session.Link().SetPortName("COM9");
  EXPECT_FALSE(ExchangeOpeningPort(f.session, DeviceCommand::FlashStatusClear));
  EXPECT_EQ(f.sim.driver.WriteLog("COM9").size(), 2u);
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::NoReply);
}

}  // namespace
}  // namespace tolvarine
