// The dialog layer on the headless host: data exchange, the keyboard, the window menu, and scripted users.
#include "ui/dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs two small dialog classes modally on a HeadlessHost and checks what scripted input does to
// them. A test queues a script with Expect under a template id and then calls DoModal; the script
// plays the user while that call is in progress, and DoModal returns the result the dialog ended
// with. Handlers mapped in the dialogs' constructors append to an events list, so tests can check
// the order of actions as well as the final member values. A nested dialog runs inside the click
// or key press that opened it, so its script has to be queued beforehand too.
constexpr int kSampleTemplate = 900;
constexpr int kHelpTemplate = 901;
constexpr int kLabel = 1064;
constexpr int kTick = 1030;
constexpr int kPlan = 1051;    // drop-down list
constexpr int kVolume = 1054;  // drop-down with an edit field
constexpr int kNames = 1070;   // sorted list box
constexpr int kNotes = 1036;   // list box without selection
constexpr int kHidden = 1006;
constexpr int kHelp = 1045;
constexpr int kOk = 1062;
constexpr int kCancel = 1063;  // the default push button
constexpr int kMore = 3001;

// Shaped like the settings dialog: no window menu, OK and Cancel with ids of their own, Cancel the default.
const DialogTemplate& SampleTemplate() {
  // The order of the controls counts: the check box is the first one able to take the focus, and
  // the text expected from Describe follows the same order.
  static const DialogTemplate dialog_template{
      .id = kSampleTemplate,
      .caption = "Sample",
      .width = 158,
      .height = 120,
      .style = {.system_menu = false},
      .controls = {
          {.id = kLabel, .kind = ControlKind::StaticText, .text = "DTMF &Threshold", .rect = {9, 5, 60, 10}},
          {.id = kTick, .kind = ControlKind::CheckBox, .text = "Echo Cancel", .rect = {6, 14, 80, 16}},
          {.id = kPlan,
           .kind = ControlKind::DropDownList,
           .rect = {78, 30, 75, 48},
           .items = {"With timeout", "Without Timeout", "# key only"}},
          {.id = kVolume,
           .kind = ControlKind::DropDown,
           .rect = {125, 45, 28, 59},
           .items = {"0", "1", "2", "3", "4"}},
          {.id = kNames,
           .kind = ControlKind::ListBox,
           .rect = {6, 60, 60, 30},
           .style = {.sorted = true},
           .items = {"delta", "Alpha", "charlie"}},
          {.id = kNotes,
           .kind = ControlKind::ListBox,
           .rect = {70, 60, 80, 30},
           .style = {.no_selection = true}},
          {.id = kHidden,
           .kind = ControlKind::PushButton,
           .text = "Hidden",
           .rect = {6, 92, 50, 14},
           .style = {.hidden = true}},
          {.id = kHelp, .kind = ControlKind::PushButton, .text = "Help", .rect = {103, 5, 50, 14}},
          {.id = kOk, .kind = ControlKind::PushButton, .text = "OK", .rect = {6, 104, 50, 14}},
          {.id = kCancel,
           .kind = ControlKind::DefaultPushButton,
           .text = "Cancel",
           .rect = {103, 104, 50, 14}},
      }};
  return dialog_template;
}

// Shaped like the help page: a window menu, the standard OK as default button, and a button that opens
// another help dialog over it.
const DialogTemplate& HelpTemplate() {
  // More stands before OK, so it has the focus on opening although OK is the default button.
  static const DialogTemplate dialog_template{
      .id = kHelpTemplate,
      .caption = "Help",
      .width = 120,
      .height = 40,
      .controls = {
          {.id = kMore, .kind = ControlKind::PushButton, .text = "More", .rect = {7, 20, 50, 14}},
          {.id = kIdOk, .kind = ControlKind::DefaultPushButton, .text = "OK", .rect = {63, 20, 50, 14}},
      }};
  return dialog_template;
}

// Each instance can open another of its own class, and all of them write to the one list the test
// passed in, which must therefore outlive the dialogs.
class HelpDlg : public Dialog {
 public:
  HelpDlg(DialogHost& host, std::vector<std::string>& events) : Dialog(host, HelpTemplate()) {
    // DoModal blocks until the nested dialog closes, so the entry is added after any that the
    // nested dialog made itself. The number in it is the nested result, as in "more 1" for kIdOk.
    MapClicked(kMore, [this, &events] {
      HelpDlg more(Host(), events);
      events.push_back("more " + std::to_string(more.DoModal()));
    });
  }
};

// Applied while the dialog opens, before any script sees it.
struct SampleOptions {
  bool disable_tick = false;
  bool disable_cancel = false;
  int end_while_opening = 0;  // nonzero: the result OnInitDialog ends the dialog with
};

// The public members are the dialog's data: a test sets them before DoModal and reads them
// afterwards.
class SampleDlg : public Dialog {
 public:
  explicit SampleDlg(DialogHost& host, SampleOptions options = {})
      : Dialog(host, SampleTemplate()), options_(options) {
    // These buttons have ids of their own instead of kIdOk and kIdCancel, so they must be tied to
    // OnOK and OnCancel here. HelpDlg needs no such mapping for its OK.
    MapClicked(kOk, [this] { OnOK(); });
    MapClicked(kCancel, [this] { OnCancel(); });
    MapClicked(kTick, [this] { events.push_back("tick " + std::to_string(Item(kTick).GetCheck())); });
    MapSelectionChange(kPlan,
                       [this] { events.push_back("plan " + std::to_string(Item(kPlan).GetCurSel())); });
    MapClicked(kHelp, [this] {
      HelpDlg help(Host(), events);
      events.push_back("help " + std::to_string(help.DoModal()));
    });
  }

  int tick = 0;
  int plan = 0;
  int volume = 0;
  // Same text as in the template, because the exchange writes this member into the label on
  // opening; an empty default would blank it.
  std::string label = "DTMF &Threshold";
  std::vector<std::string> events;

 protected:
  // One list serves both directions, members to controls on opening and back on OK. A list index
  // without a matching line comes back as -1, not as the number first set.
  void DoDataExchange(DataExchange& dx) override {
    DdxCheck(dx, kTick, tick);
    DdxListIndex(dx, kPlan, plan);
    DdxListIndex(dx, kVolume, volume);
    DdxText(dx, kLabel, label);
  }

  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    Item(kNotes).AddString("Lines of this list");
    Item(kNotes).AddString("can only be read.");
    // Early enough to affect the initial focus: with the check box disabled, it goes to the next
    // control that can take it, kPlan.
    Item(kTick).Enable(!options_.disable_tick);
    Item(kCancel).Enable(!options_.disable_cancel);
    // Zero means "stay open", so an early end with result 0 cannot be asked for.
    if (options_.end_while_opening != 0) {
      EndDialog(options_.end_while_opening);
    }
    return true;
  }

 private:
  SampleOptions options_;
};

TEST(DialogExchange, MembersGoIntoTheControlsOnOpenAndComeBackOnOk) {
  HeadlessHost host;
  SampleDlg dlg(host);
  dlg.tick = 1;
  dlg.plan = 2;
  dlg.volume = 7;  // outside the list: no selection
  dlg.label = "Echo Depth Control";
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Check(kTick), 1);
    EXPECT_EQ(d.CurSel(kPlan), 2);
    EXPECT_EQ(d.Text(kPlan), "# key only");
    EXPECT_EQ(d.CurSel(kVolume), -1);
    EXPECT_EQ(d.Text(kLabel), "Echo Depth Control");
    EXPECT_THAT(d.Items(kNames), ElementsAre("Alpha", "charlie", "delta"));
    // A failed ASSERT leaves the script, not the test. The dialog is then still open, which makes
    // DoModal return -1, so the checks below fail as well.
    ASSERT_TRUE(d.Click(kTick));
    ASSERT_TRUE(d.Pick(kPlan, 0));
    ASSERT_TRUE(d.Click(kOk));
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.tick, 0);
  EXPECT_EQ(dlg.plan, 0);
  EXPECT_EQ(dlg.volume, -1);
  EXPECT_EQ(dlg.label, "Echo Depth Control");
  // Just the user's two actions are here; filling the controls from tick 1 and plan 2 on opening
  // raised no events.
  EXPECT_THAT(dlg.events, ElementsAre("tick 0", "plan 0"));
  EXPECT_THAT(host.Problems(), IsEmpty());
}

// At the time of the cancel the controls hold tick 1 and plan 2, while the members keep 0 and 1.
TEST(DialogExchange, CancelReadsNothingBack) {
  HeadlessHost host;
  SampleDlg dlg(host);
  dlg.plan = 1;
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.Click(kTick));
    ASSERT_TRUE(d.Pick(kPlan, 2));
    ASSERT_TRUE(d.Click(kCancel));
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_EQ(dlg.tick, 0);
  EXPECT_EQ(dlg.plan, 1);
}

TEST(DialogExchange, TypingIntoADropDownLeavesItWithoutSelection) {
  HeadlessHost host;
  SampleDlg dlg(host);
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.Pick(kVolume, 3));
    EXPECT_EQ(d.Text(kVolume), "3");
    // The typed text equals the item picked before, yet the selection goes: the exchange carries
    // an index, and typing does not look up a matching line.
    ASSERT_TRUE(d.Type(kVolume, "3"));
    EXPECT_EQ(d.CurSel(kVolume), -1);
    EXPECT_FALSE(d.Type(kPlan, "x")) << "a drop-down list has no edit field";
    ASSERT_TRUE(d.Click(kOk));
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.volume, -1);
}

TEST(DialogLists, SortedListsKeepTheSelectionOnItsLineAndSelectionlessListsRefusePicks) {
  HeadlessHost host;
  SampleDlg dlg(host);
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.Pick(kNames, 1));  // "charlie"
    // The list reads Alpha, charlie, delta. "bravo" goes in at 1 and pushes the selected "charlie"
    // to 2, so the selected index must move from 1 to 2.
    EXPECT_EQ(d.AddString(kNames, "bravo"), 1);
    EXPECT_EQ(d.CurSel(kNames), 2);
    EXPECT_EQ(d.ItemText(kNames, 2), "charlie");
    EXPECT_THAT(d.Items(kNotes), ElementsAre("Lines of this list", "can only be read."));
    EXPECT_FALSE(d.Pick(kNotes, 0));
    // Selecting from the program is refused just like the user's pick.
    EXPECT_EQ(d.SetCurSel(kNotes, 0), -1);
    EXPECT_EQ(d.CurSel(kNotes), -1);
    EXPECT_FALSE(d.SetTopIndex(kNotes, 2)) << "past the last line";
    ASSERT_TRUE(d.PressEscape());
  });
  dlg.DoModal();
  EXPECT_THAT(host.Problems(), IsEmpty());
}

struct EnterCase {
  const char* what;
  SampleOptions options;
  std::function<bool(HeadlessDialog&)> before_enter;
  int expected;  // the run's result; 0: Enter did nothing, so Escape ended it
};

TEST(DialogKeyboard, EnterPressesTheFocusedPushButtonElseTheDefaultButtonIfEnabled) {
  const EnterCase cases[] = {
      {"focus as opened, on the check box", {}, [](HeadlessDialog&) { return true; }, kIdCancel},
      {"focus on OK", {}, [](HeadlessDialog& d) { return d.FocusOn(kOk); }, kIdOk},
      {"focus on a drop-down list", {}, [](HeadlessDialog& d) { return d.FocusOn(kPlan); }, kIdCancel},
      {"default button disabled", {.disable_cancel = true}, [](HeadlessDialog&) { return true; }, 0},
  };
  for (const EnterCase& c : cases) {
    HeadlessHost host;
    SampleDlg dlg(host, c.options);
    bool ended_by_enter = false;
    host.Expect(kSampleTemplate, [&](HeadlessDialog& d) {
      EXPECT_EQ(d.Focus(), kTick);
      ASSERT_TRUE(c.before_enter(d));
      ASSERT_TRUE(d.PressEnter());
      // Noted before Escape is tried, since Escape and the default Cancel button both give
      // kIdCancel and the result alone could not tell them apart.
      ended_by_enter = d.Ended();
      if (!d.Ended()) {
        ASSERT_TRUE(d.PressEscape());  // Escape cancels even while Cancel is disabled
      }
    });
    EXPECT_EQ(dlg.DoModal(), c.expected == 0 ? kIdCancel : c.expected) << c.what;
    EXPECT_EQ(ended_by_enter, c.expected != 0) << c.what;
  }
}

TEST(DialogKeyboard, EnterWithoutADefaultButtonSendsIdok) {
  HeadlessHost host;
  std::vector<std::string> events;
  HelpDlg help(host, events);
  host.Expect(kHelpTemplate, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Focus(), kMore);
    // Opens a second help dialog and returns once the second script has closed it; this script
    // then goes on.
    ASSERT_TRUE(d.PressEnter());  // the focused push button first
    ASSERT_TRUE(d.FocusOn(kIdOk));
    ASSERT_TRUE(d.PressEnter());
  });
  host.Expect(kHelpTemplate, [](HeadlessDialog& d) { ASSERT_TRUE(d.PressOk()); });
  EXPECT_EQ(help.DoModal(), kIdOk);
  EXPECT_THAT(events, ElementsAre("more 1"));
}

TEST(DialogOpening, FocusGoesToTheFirstTabStopThatIsShownAndEnabled) {
  HeadlessHost host;
  SampleDlg dlg(host, {.disable_tick = true});
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Focus(), kPlan);
    EXPECT_FALSE(d.Click(kTick));
    EXPECT_FALSE(d.FocusOn(kTick));
    ASSERT_TRUE(d.PressEscape());
  });
  dlg.DoModal();
}

TEST(DialogOpening, EndingWhileOpeningSkipsTheModalRun) {
  HeadlessHost host;
  SampleDlg dlg(host, {.end_while_opening = 7});
  // No script is queued, so had the host opened the dialog, both Opened and Problems would show
  // it.
  EXPECT_EQ(dlg.DoModal(), 7);
  EXPECT_THAT(host.Opened(), IsEmpty());
  EXPECT_THAT(host.Problems(), IsEmpty());
}

TEST(DialogWindowMenu, OnlyADialogWithAWindowMenuHasACloseBox) {
  HeadlessHost host;
  SampleDlg sample(host);
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    EXPECT_FALSE(d.HasCloseBox());
    EXPECT_THAT(d.SystemMenuItems(), IsEmpty());
    EXPECT_FALSE(d.ClickCloseBox());
    EXPECT_FALSE(d.ChooseFromSystemMenu(kCloseCommand));
    EXPECT_FALSE(d.Ended());
    ASSERT_TRUE(d.PressEscape());
  });
  EXPECT_EQ(sample.DoModal(), kIdCancel);

  std::vector<std::string> events;
  HelpDlg help(host, events);
  host.Expect(kHelpTemplate, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.HasCloseBox());
    // An ASSERT, because the next line indexes the first item.
    ASSERT_EQ(d.SystemMenuItems().size(), 1u);
    EXPECT_EQ(d.SystemMenuItems()[0].command, kCloseCommand);
    ASSERT_TRUE(d.ClickCloseBox());
  });
  EXPECT_EQ(help.DoModal(), kIdCancel);
}

TEST(HeadlessHost, NestedModalDialogsTakeTheirScriptsInTheOrderTheyOpen) {
  HeadlessHost host;
  SampleDlg dlg(host);
  // Set by the outer script before its click opens the help dialog, so the inner script can use it
  // while the outer dialog is still running.
  HeadlessDialog* outer = nullptr;
  host.Expect(kSampleTemplate, [&](HeadlessDialog& d) {
    outer = &d;
    ASSERT_TRUE(d.Click(kHelp));  // both help dialogs open and close inside this click
    EXPECT_EQ(host.Top(), &d);
    ASSERT_TRUE(d.Click(kOk));
  });
  host.Expect(kHelpTemplate, [&](HeadlessDialog& d) {
    EXPECT_EQ(host.Top(), &d);
    EXPECT_FALSE(outer->Click(kOk)) << "the dialog under a modal one is out of reach";
    EXPECT_FALSE(outer->PressEscape());
    ASSERT_TRUE(d.Click(kMore));
    ASSERT_TRUE(d.ClickCloseBox());
  });
  // Both help scripts carry the same template id, so queue order alone gives this one to the
  // dialog opened by More.
  host.Expect(kHelpTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.FocusOn(kIdOk));
    ASSERT_TRUE(d.PressEnter());
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  // The innermost dialog closes first, with OK (1); the help dialog follows through its close box
  // (2).
  EXPECT_THAT(dlg.events, ElementsAre("more 1", "help 2"));
  EXPECT_THAT(host.Opened(), ElementsAre(kSampleTemplate, kHelpTemplate, kHelpTemplate));
  EXPECT_EQ(host.PendingScripts(), 0);
  EXPECT_EQ(host.Top(), nullptr);
  EXPECT_THAT(host.Problems(), IsEmpty());
}

// Neither run hangs: a missing script and a script that leaves its dialog open both give -1.
// Clicks on a hidden button or a label merely fail, while an id the dialog lacks is also recorded
// as a problem.
TEST(HeadlessHost, ReportsWhatNoUserCouldCause) {
  HeadlessHost host;
  SampleDlg dlg(host);
  EXPECT_EQ(dlg.DoModal(), -1);
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) {
    EXPECT_FALSE(d.Click(kHidden));
    EXPECT_FALSE(d.Click(kLabel)) << "statics do not take clicks";
    EXPECT_FALSE(d.Click(4242));
  });
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_THAT(host.Problems(),
              ElementsAre("no script for dialog 900 \"Sample\"", "dialog 900 \"Sample\" has no control 4242",
                          "dialog 900 \"Sample\" still open after its script"));
}

TEST(HeadlessHost, TheDefaultScriptPlaysEveryDialogWithoutAScriptOfItsOwn) {
  HeadlessHost host;
  std::vector<std::string> seen;
  host.SetDefaultScript([&](HeadlessDialog& d) {
    seen.push_back(d.Describe());
    ASSERT_TRUE(d.PressCancel());
  });
  SampleDlg dlg(host);
  dlg.tick = 1;
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  // A queued script goes before the default one, so `seen` stays at one entry. PressOk works
  // although this template has no control with kIdOk.
  host.Expect(kSampleTemplate, [](HeadlessDialog& d) { ASSERT_TRUE(d.PressOk()); });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  ASSERT_EQ(seen.size(), 1u);
  // Taken with tick 1 and both indexes 0. The label loses its "&", and the hidden button is left
  // out.
  EXPECT_EQ(seen[0],
            "Sample\n"
            "DTMF Threshold\n"
            "[x] Echo Cancel\n"
            "<With timeout>\n"
            "<0>\n"
            "Alpha\ncharlie\ndelta\n"
            "Lines of this list\ncan only be read.\n"
            "[Help] [OK] [Cancel]\n");
  EXPECT_THAT(host.Problems(), IsEmpty());
}

}  // namespace
}  // namespace tolvarine::ui
