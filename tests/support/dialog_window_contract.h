/*
 * Runs one scripted set of steps against a host's dialog window and compares the text each step
 * answers with the text expected. Every test gives a table of Steps to RunSteps, which has the
 * Driver open the dialog of ContractTemplate and carries the steps out in order on that one
 * window. What a step changes stays for the steps after it, so rows can't be freely reordered or
 * removed. Each test opens a window of its own, so nothing passes between tests.
 */
#pragma once

// One table of dialog-window operations that every host must answer alike: what each kind of control takes,
// indexes outside a list, the focus and progress. Each host's test program instantiates the suite with a
// driver:
//
//   struct Driver {
//     // Opens a dialog of the template and acts on its window while its modal run goes, then ends it.
//     static void WithOpenWindow(const DialogTemplate& t, const std::function<void(DialogWindow&)>& act);
//     // What the progress bar shows.
//     static ProgressSteps ProgressShown(DialogWindow& window, int id);
//   };

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/control_rules.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"

namespace tolvarine::ui::contract {

inline constexpr int kButton = 101;
inline constexpr int kTick = 102;
inline constexpr int kChoice = 103;  // a drop-down list, sorted
inline constexpr int kEntry = 104;   // a drop-down with an edit field
inline constexpr int kLines = 105;   // a list box a few lines high
inline constexpr int kLog = 106;     // a list box without selection
inline constexpr int kLabel = 107;
inline constexpr int kPicture = 108;
inline constexpr int kBar = 109;
// Must stay out of the template: the tests use it for a control that the dialog lacks.
inline constexpr int kAbsent = 999;

inline const DialogTemplate& ContractTemplate() {
  // Built on first use and kept, so the returned reference stays good for the rest of the program.
  static const DialogTemplate dialog_template{
      .id = 930,
      .caption = "Contract",
      .width = 200,
      .height = 150,
      .controls = {
          {.id = kButton, .kind = ControlKind::PushButton, .text = "Press", .rect = {5, 5, 50, 14}},
          {.id = kTick, .kind = ControlKind::CheckBox, .text = "Tick", .rect = {60, 5, 50, 10}},
          {.id = kChoice,
           .kind = ControlKind::DropDownList,
           .rect = {5, 25, 80, 60},
           .style = {.sorted = true},
           .items = {"beta", "alpha", "gamma"}},
          {.id = kEntry, .kind = ControlKind::DropDown, .rect = {100, 25, 80, 60}, .items = {"one", "two"}},
          {.id = kLines,
           .kind = ControlKind::ListBox,
           .rect = {5, 45, 80, 30},
           .items = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
          {.id = kLog,
           .kind = ControlKind::ListBox,
           .rect = {100, 45, 80, 30},
           .style = {.no_selection = true},
           .items = {"first", "second"}},
          {.id = kLabel, .kind = ControlKind::StaticText, .text = "&Label", .rect = {5, 80, 80, 8}},
          {.id = kPicture, .kind = ControlKind::Icon, .text = "128", .rect = {100, 80, 20, 20}},
          {.id = kBar, .kind = ControlKind::ProgressBar, .rect = {5, 105, 190, 10}},
          {.id = kIdOk, .kind = ControlKind::DefaultPushButton, .text = "OK", .rect = {145, 130, 50, 14}},
      }};
  return dialog_template;
}

// One step: what is done to the window, and what it then shows, as a text.
struct Step {
  const char* what;
  // Acts and reads back in one go. Answering text lets a single step show two values, such as "3
  // 3" for what a call answered and what the control holds afterwards.
  std::function<std::string(DialogWindow&)> act;
  std::string expected;
};

inline std::string Number(int value) {
  return std::to_string(value);
}

// The expectation doesn't stop the run, so a failed step is reported under its name and the rest
// still go ahead, on whatever state it left behind.
template <typename Driver>
void RunSteps(const std::vector<Step>& steps) {
  Driver::WithOpenWindow(ContractTemplate(), [&steps](DialogWindow& w) {
    for (const Step& step : steps) {
      EXPECT_EQ(step.act(w), step.expected) << step.what;
    }
  });
}

// Holds nothing itself. It exists to carry the Driver, which the tests below reach as TypeParam.
template <typename Driver>
class DialogWindowContract : public ::testing::Test {};

TYPED_TEST_SUITE_P(DialogWindowContract);

TYPED_TEST_P(DialogWindowContract, TextGoesOnlyWhereTheControlShowsOne) {
  const auto set_then_read = [](int id, const char* text) {
    // Copies the id and the pointer, because the step runs long after set_then_read has returned.
    // The text is not copied, so it has to be a literal or something else that lives as long.
    return [id, text](DialogWindow& w) {
      w.SetText(id, text);
      return w.Text(id);
    };
  };
  RunSteps<TypeParam>({
      {"a push button", set_then_read(kButton, "&Go"), "&Go"},
      {"a check box", set_then_read(kTick, "Ticked"), "Ticked"},
      {"a label, access key and all", set_then_read(kLabel, "&Name:"), "&Name:"},
      {"a drop-down's edit field", set_then_read(kEntry, "typed"), "typed"},
      {"a list box has none", set_then_read(kLines, "x"), ""},
      {"an icon has none", set_then_read(kPicture, "x"), ""},
      {"a progress bar has none", set_then_read(kBar, "x"), ""},
      {"a drop-down list shows its selected line, whatever is set",
       [](DialogWindow& w) {
         // Sorted, the lines are alpha, beta and gamma, so index 1 is beta. "zeta" is none of
         // them, and the text stays with the selected line.
         w.SetCurSel(kChoice, 1);
         w.SetText(kChoice, "zeta");
         return w.Text(kChoice);
       },
       "beta"},
      {"a control the dialog lacks", set_then_read(kAbsent, "x"), ""},
  });
}

TYPED_TEST_P(DialogWindowContract, ListsKeepTheirIndexesInsideAndTheirOwnKinds) {
  // Answers what the change answered, then what the control shows after it.
  const auto select = [](int id, int index) {
    return [id, index](DialogWindow& w) {
      const int answer = w.SetCurSel(id, index);
      return Number(answer) + " " + Number(w.CurSel(id));
    };
  };
  const auto scroll = [](int id, int index) {
    return [id, index](DialogWindow& w) {
      const bool answer = w.SetTopIndex(id, index);
      return std::string(answer ? "true " : "false ") + Number(w.TopIndex(id));
    };
  };
  // "Delta" lands at index 2, between beta and gamma, so sorting takes no notice of case: by
  // character code the capital D would come first, at index 0. The unsorted kEntry already has two
  // lines, and its new one gets index 2 by going to the end.
  RunSteps<TypeParam>({
      {"the template's lines, sorted where asked",
       [](DialogWindow& w) {
         // The template gives beta, alpha, gamma. Reading alpha at 0 and gamma at 2 shows that its
         // own lines are sorted too, not just those added later.
         return w.ItemText(kChoice, 0) + " " + w.ItemText(kChoice, 2) + " " + Number(w.Count(kChoice));
       },
       "alpha gamma 3"},
      {"a sorted list inserts in order",
       [](DialogWindow& w) { return Number(w.AddString(kChoice, "Delta")); }, "2"},
      {"an unsorted one appends", [](DialogWindow& w) { return Number(w.AddString(kEntry, "a")); }, "2"},
      {"no line before the first or past the last",
       [](DialogWindow& w) { return w.ItemText(kLines, -1) + "|" + w.ItemText(kLines, 10); }, "|"},
      {"no lines in a button",
       [](DialogWindow& w) {
         // A control without lines answers -1 to both calls. A count of 0 would mean a list that
         // happens to be empty.
         const int added = w.AddString(kButton, "x");
         return Number(added) + " " + Number(w.Count(kButton));
       },
       "-1 -1"},
      {"a selection inside the list", select(kLines, 3), "3 3"},
      {"an index past the list clears the selection", select(kLines, 10), "-1 -1"},
      {"a list without selection takes none", select(kLog, 0), "-1 -1"},
      {"a list box scrolls", scroll(kLines, 2), "true 2"},
      {"not past its last line", scroll(kLines, 10), "false 2"},
      {"nor before its first", scroll(kLines, -1), "false 2"},
      {"a drop-down does not scroll", scroll(kChoice, 0), "false -1"},
  });
}

TYPED_TEST_P(DialogWindowContract, ChecksStatesFocusAndProgress) {
  const auto progress = [](int done, int total) {
    return [done, total](DialogWindow& w) {
      // The total is raised to at least 0 first, and the part done is then kept between 0 and that
      // total: 300 of 253 becomes 253, -5 becomes 0, and 3 of -1 becomes 0 of 0.
      w.SetProgress(kBar, done, total);
      // Read through the Driver, because each host has its own way to tell what its bar shows.
      const ProgressSteps shown = TypeParam::ProgressShown(w, kBar);
      return Number(shown.done) + " of " + Number(shown.total);
    };
  };
  RunSteps<TypeParam>({
      {"a check box is ticked or not",
       [](DialogWindow& w) {
         // Any value but 0 means ticked, and the state reads back as 1: a host that kept the 2
         // would fail here.
         w.SetCheck(kTick, 2);
         const int ticked = w.Check(kTick);
         w.SetCheck(kTick, 0);
         return Number(ticked) + " " + Number(w.Check(kTick));
       },
       "1 0"},
      {"a button has no tick",
       [](DialogWindow& w) {
         // Setting a tick on a button is ignored and reads as 0, unlike the -1 that a button
         // answers for its lines.
         w.SetCheck(kButton, 1);
         return Number(w.Check(kButton));
       },
       "0"},
      {"a button takes the focus",
       [](DialogWindow& w) {
         // The next three steps rely on this focus: each tries to move it and expects to find it
         // still on kButton.
         w.SetFocus(kButton);
         return Number(w.Focus());
       },
       Number(kButton)},
      {"a label does not",
       [](DialogWindow& w) {
         w.SetFocus(kLabel);
         return Number(w.Focus());
       },
       Number(kButton)},
      {"nor a disabled control",
       [](DialogWindow& w) {
         // Disabled before the focus is asked for, since that state is what has to make the window
         // refuse. The leading 0 in the answer confirms that the control really was disabled.
         w.Enable(kTick, false);
         w.SetFocus(kTick);
         const bool enabled = w.IsEnabled(kTick);
         return Number(enabled ? 1 : 0) + " " + Number(w.Focus());
       },
       "0 " + Number(kButton)},
      {"nor a hidden one",
       [](DialogWindow& w) {
         // The same for a hidden control: the 0 shows that it is hidden, and the focus has not
         // moved.
         w.Show(kEntry, false);
         w.SetFocus(kEntry);
         const bool visible = w.IsVisible(kEntry);
         return Number(visible ? 1 : 0) + " " + Number(w.Focus());
       },
       "0 " + Number(kButton)},
      {"progress as given", progress(97, 253), "97 of 253"},
      {"progress past its total", progress(300, 253), "253 of 253"},
      {"progress before its start", progress(-5, 253), "0 of 253"},
      {"a total below none", progress(3, -1), "0 of 0"},
  });
}

// A new TYPED_TEST_P has to be named here as well, because googletest reports an error for one
// that is left out.
REGISTER_TYPED_TEST_SUITE_P(DialogWindowContract, TextGoesOnlyWhereTheControlShowsOne,
                            ListsKeepTheirIndexesInsideAndTheirOwnKinds, ChecksStatesFocusAndProgress);

}  // namespace tolvarine::ui::contract
