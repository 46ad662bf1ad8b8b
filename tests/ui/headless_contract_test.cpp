// The headless host answers the dialog-window contract as the screens do: the tests that drive it meet the
// refusals a user's screen gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/dialog_window_contract.h"
#include "ui/dialog.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::ui::contract {
namespace {

struct HeadlessDriver {
  static void WithOpenWindow(const DialogTemplate& dialog_template,
                             const std::function<void(DialogWindow&)>& act) {
    HeadlessHost host;
    host.Expect(dialog_template.id, [&act](HeadlessDialog& d) {
      act(d);
      d.EndModal(kIdOk);
    });
    Dialog dialog(host, dialog_template);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // The one slip the contract makes on purpose: asking for a control the dialog lacks.
    EXPECT_THAT(host.Problems(), ::testing::Each(::testing::EndsWith("has no control 999")));
  }
  static ProgressSteps ProgressShown(DialogWindow& window, int id) {
    return static_cast<HeadlessDialog&>(window).ProgressOf(id);
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Headless, DialogWindowContract, HeadlessDriver);

}  // namespace
}  // namespace tolvarine::ui::contract
