// Never a brick: whichever frame of an update the link is cut after, a fresh update, in the same program run
// or in a new one, leaves the box with the image and its own Bluetooth address.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "device/device_check.h"
#include "firmware/cutting_driver.h"
#include "firmware/kept_bt_address.h"
#include "firmware/kept_text_file.h"
#include "firmware/update_fixture.h"
#include "firmware/update_result_dialog.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "sim/sim_bench.h"
#include "support/found_box.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using test_support::CuttingDriver;
using test_support::UpdateWithOk;

enum class Cut { BoxHangs, PortVanishes };
// Where the fresh update runs: in the program run that was cut, or in a new one that knows only the box and
// what the program keeps on the machine between runs.
enum class NextUpdate { SameRun, NewRun };

const char* NameOf(Cut cut) {
  return cut == Cut::BoxHangs ? "BoxHangs" : "PortVanishes";
}
void PrintTo(Cut cut, std::ostream* out) {
  *out << NameOf(cut);
}
const char* NameOf(NextUpdate next) {
  return next == NextUpdate::SameRun ? "SameRun" : "NewRun";
}
void PrintTo(NextUpdate next, std::ostream* out) {
  *out << NameOf(next);
}

const sim::BoxConfig kBox{.firmware_version = 0x703};

// A box and a program run whose link can be cut after any write.
struct CutBench : test_support::FoundBox {
  CutBench()
      : FoundBox(kBox, [](platform::SerialDriver& inner) { return std::make_unique<CuttingDriver>(inner); }) {
  }

  // The user unplugs the box and plugs it in again: a hung chip starts afresh from its flash.
  void PowerCycle() {
    sim.driver.Unplug(sim.port_name);
    sim.box.Faults().stop_answering_after_frame.reset();
    sim.driver.Replug(sim.port_name);
    sim.clock.Sleep(std::chrono::seconds(1));
  }

  CuttingDriver& cutting = static_cast<CuttingDriver&>(*layered_driver);
  test_support::TemporaryDirectory state;
  KeptBtAddress kept_address = KeptBtAddressInDirectory(state.Path());
  UpdateServices services{.kept_address = &kept_address};
};

// A new program run on the same machine: Check Device has found the box on its port and read what version
// it could.
struct NewRun {
  explicit NewRun(CutBench& bench) : session(bench.cutting, bench.sim.registry, bench.sim.clock, log) {
    session.Link().SetPortName(bench.sim.port_name);
    QueryFirmwareVersion(session, CarriedFirmwareImage());
    session.Link().ClosePort();
  }
  MessageLog log;
  DeviceSession session;
};

// How many writes a whole update makes when nothing goes wrong.
std::size_t WritesOfAnUpdate() {
  CutBench bench;
  EXPECT_EQ(UpdateWithOk(bench.session, CarriedFirmwareImage()), UpdateResultDialog::kDoneText);
  return bench.cutting.Writes();
}

enum class Outcome { Recovered, OtherAddress, Failed };

// Cuts after write k, lets that update end as it may, power-cycles the box and updates again.
Outcome RecoverFromCutAfter(std::size_t k, Cut cut, NextUpdate next, std::string& why) {
  const FirmwareImage& image = CarriedFirmwareImage();
  CutBench bench;
  bench.cutting.CutAfterWrite(k, [&bench, cut] {
    if (cut == Cut::PortVanishes) {
      bench.sim.driver.Unplug(bench.sim.port_name);
    } else {
      bench.sim.box.Faults().stop_answering_after_frame = bench.sim.box.FrameLog().size();
    }
  });
  UpdateWithOk(bench.session, image, bench.services);
  bench.PowerCycle();

  std::optional<NewRun> new_run;
  if (next == NextUpdate::NewRun) {
    new_run.emplace(bench);
  }
  DeviceSession& session = new_run ? new_run->session : bench.session;
  const std::string outcome = UpdateWithOk(session, image, bench.services);
  if (outcome != UpdateResultDialog::kDoneText) {
    why = "the fresh update ended with \"" + outcome + "\"";
    return Outcome::Failed;
  }
  bench.sim.clock.Sleep(std::chrono::seconds(1));
  if (bench.sim.BoxNow().RunningVersion() != image.image_version) {
    why = "the box does not run the image after its restart";
    return Outcome::Failed;
  }
  if (auto held =
          test_support::FlashHoldsUpdate(bench.sim.BoxNow().Flash().Contents(), image, kBox.bt_address);
      !held) {
    why = held.message();
    return Outcome::OtherAddress;
  }
  return Outcome::Recovered;
}

// Every cut point of a whole update in the plain build; under the sanitizers, which make it several times
// slower, every TOLVARINE_CUT_STRIDE-th (the build sets it), the two ways of cutting taking different points.
constexpr std::size_t kStride = TOLVARINE_CUT_STRIDE;
constexpr std::size_t kShares = 8;

// One share of the cut points per test, so that they run side by side: k = 1 + offset + stride * (share + 8
// j).
class NeverABrick : public ::testing::TestWithParam<std::tuple<NextUpdate, Cut, std::size_t>> {};

TEST_P(NeverABrick, AFreshUpdateRecoversFromACutAfterAnyWrite) {
  const auto [next, cut, share] = GetParam();
  const std::size_t writes = WritesOfAnUpdate();
  const std::size_t offset = cut == Cut::PortVanishes ? kStride / 2 : 0;
  std::size_t ran = 0;
  std::size_t programmed = 0;
  std::size_t own_address = 0;
  for (std::size_t k = 1 + offset + kStride * share; k <= writes; k += kStride * kShares) {
    ++ran;
    std::string why;
    const Outcome outcome = RecoverFromCutAfter(k, cut, next, why);
    EXPECT_EQ(outcome, Outcome::Recovered) << "cut after write " << k << " of " << writes << ": " << why;
    programmed += outcome != Outcome::Failed ? 1 : 0;
    own_address += outcome == Outcome::Recovered ? 1 : 0;
  }
  EXPECT_GT(ran, 0u);
  std::printf("%s: cut points %zu, programmed %zu, with the box's own address %zu\n", NameOf(next), ran,
              programmed, own_address);
}

INSTANTIATE_TEST_SUITE_P(CutPoints, NeverABrick,
                         ::testing::Combine(::testing::Values(NextUpdate::SameRun, NextUpdate::NewRun),
                                            ::testing::Values(Cut::BoxHangs, Cut::PortVanishes),
                                            ::testing::Range<std::size_t>(0, kShares)),
                         [](const ::testing::TestParamInfo<NeverABrick::ParamType>& param_info) {
                           return std::string(NameOf(std::get<0>(param_info.param))) + "_" +
                                  NameOf(std::get<1>(param_info.param)) + "_Share" +
                                  std::to_string(std::get<2>(param_info.param));
                         });

}  // namespace
}  // namespace tolvarine
