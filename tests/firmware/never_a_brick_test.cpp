// Never a brick: whichever frame of an update the link is cut after, a fresh update in the same program run
// leaves the box with the image and its own Bluetooth address.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "firmware/cutting_driver.h"
#include "firmware/shift_bit_dlg.h"
#include "firmware/update_fixture.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "sim/sim_bench.h"

namespace tolvarine {
namespace {

using test_support::CuttingDriver;
using test_support::UpdateWithOk;

enum class Cut { BoxHangs, PortVanishes };

const char* NameOf(Cut cut) {
  return cut == Cut::BoxHangs ? "BoxHangs" : "PortVanishes";
}
void PrintTo(Cut cut, std::ostream* out) {
  *out << NameOf(cut);
}

const sim::BoxConfig kBox{.firmware_version = 0x703};

// A box and a program run whose link can be cut after any write.
struct CutBench {
  CutBench() {
    session.link.PortName = sim.port_name;
    session.DeviceVersion = kBox.firmware_version;
  }

  // The user unplugs the box and plugs it in again: a hung chip starts afresh from its flash.
  void PowerCycle() {
    sim.driver.Unplug(sim.port_name);
    sim.box.Faults().stop_answering_after_frame.reset();
    sim.driver.Replug(sim.port_name);
    sim.clock.Sleep(std::chrono::seconds(1));
  }

  sim::SimulatedSetup sim{kBox};
  CuttingDriver cutting{sim.driver};
  MessageLog log;
  DeviceSession session{cutting, sim.registry, sim.clock, log};
};

// How many writes a whole update makes when nothing goes wrong.
std::size_t WritesOfAnUpdate() {
  CutBench bench;
  EXPECT_EQ(UpdateWithOk(bench.session, CarriedFirmwareImage()), ShiftBitDlg::kDoneText);
  return bench.cutting.Writes();
}

// Cuts after write k, lets that update end as it may, power-cycles the box and updates again.
::testing::AssertionResult RecoversFromCutAfter(std::size_t k, Cut cut) {
  const FirmwareImage& image = CarriedFirmwareImage();
  CutBench bench;
  bench.cutting.CutAfterWrite(k, [&bench, cut] {
    if (cut == Cut::PortVanishes) {
      bench.sim.driver.Unplug(bench.sim.port_name);
    } else {
      bench.sim.box.Faults().stop_answering_after_frame = bench.sim.box.FrameLog().size();
    }
  });
  UpdateWithOk(bench.session, image);
  bench.PowerCycle();

  const std::string outcome = UpdateWithOk(bench.session, image);
  if (outcome != ShiftBitDlg::kDoneText) {
    return ::testing::AssertionFailure() << "the fresh update ended with \"" << outcome << "\"";
  }
  if (auto held =
          test_support::FlashHoldsUpdate(bench.sim.BoxNow().Flash().Contents(), image, kBox.bt_address);
      !held) {
    return held;
  }
  bench.sim.clock.Sleep(std::chrono::seconds(1));
  if (bench.sim.BoxNow().RunningVersion() != image.ImageVersion) {
    return ::testing::AssertionFailure() << "the box does not run the image after its restart";
  }
  return ::testing::AssertionSuccess();
}

// Every cut point of a whole update in the plain build; under the sanitizers, which make it several times
// slower, every TOLVARINE_CUT_STRIDE-th (the build sets it), the two ways of cutting taking different points.
constexpr std::size_t kStride = TOLVARINE_CUT_STRIDE;
constexpr std::size_t kShares = 8;

// One share of the cut points per test, so that they run side by side: k = 1 + offset + stride * (share + 8
// j).
class NeverABrick : public ::testing::TestWithParam<std::tuple<Cut, std::size_t>> {};

TEST_P(NeverABrick, AFreshUpdateRecoversFromACutAfterAnyWrite) {
  const auto [cut, share] = GetParam();
  const std::size_t writes = WritesOfAnUpdate();
  const std::size_t offset = cut == Cut::PortVanishes ? kStride / 2 : 0;
  std::size_t ran = 0;
  std::size_t recovered = 0;
  for (std::size_t k = 1 + offset + kStride * share; k <= writes; k += kStride * kShares) {
    ++ran;
    const auto result = RecoversFromCutAfter(k, cut);
    EXPECT_TRUE(result) << "cut after write " << k << " of " << writes;
    recovered += result ? 1 : 0;
  }
  EXPECT_GT(ran, 0u);
  std::printf("cut points %zu, recovered %zu\n", ran, recovered);
}

INSTANTIATE_TEST_SUITE_P(CutPoints, NeverABrick,
                         ::testing::Combine(::testing::Values(Cut::BoxHangs, Cut::PortVanishes),
                                            ::testing::Range<std::size_t>(0, kShares)),
                         [](const ::testing::TestParamInfo<NeverABrick::ParamType>& param_info) {
                           return std::string(std::get<0>(param_info.param) == Cut::BoxHangs
                                                  ? "BoxHangs"
                                                  : "PortVanishes") +
                                  "_Share" + std::to_string(std::get<1>(param_info.param));
                         });

}  // namespace
}  // namespace tolvarine
