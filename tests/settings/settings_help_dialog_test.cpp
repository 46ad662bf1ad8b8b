/*
 * Runs the help dialog of the settings on a headless host and checks what it shows and how it
 * ends. A test hands the host one script per expected dialog, and DoModal then plays it and
 * returns the id that closed the dialog. The text is read once through the list control and once
 * straight from SettingsHelpLines.
 */
#include "settings/settings_help_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/settings_ids.h"
#include "settings/settings_templates.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using ui::HeadlessDialog;

TEST(SettingsHelpDialog, ShowsTheSeventyTwoLinesAndLetsNoneBeSelected) {
  ui::HeadlessHost host;
  host.Expect(kSettingsHelpTemplate, [](HeadlessDialog& d) {
    const std::vector<std::string> items = d.Items(kHelpTextList);
    ASSERT_EQ(items.size(), 72U);
    EXPECT_EQ(items.front(), "Caller ID: ");
    EXPECT_EQ(items[59], "     Higher the value, louder the sound.");
    EXPECT_EQ(items[63], items[59]);
    EXPECT_EQ(items.back(), "    ");
    // A refused pick must also leave the selection at -1.
    EXPECT_FALSE(d.Pick(kHelpTextList, 3));
    EXPECT_EQ(d.CurSel(kHelpTextList), -1);
    EXPECT_TRUE(d.PressEnter());
  });
  SettingsHelpDialog help(host);
  EXPECT_EQ(help.DoModal(), ui::kIdOk);
  EXPECT_TRUE(host.Problems().empty());
}

// Every line of the text belongs to a group: a heading without leading blanks ending in ": ", explanations
// indented by exactly five blanks, and a separator of four blanks.
TEST(SettingsHelpDialog, TextIsMadeOfHeadingExplanationAndSeparatorGroups) {
  const auto lines = SettingsHelpLines();
  // With 18 headings and 18 separators, 72 lines leave 36 explanations.
  int groups = 0;
  bool in_group = false;
  for (std::string_view line : lines) {
    if (line == "    ") {
      EXPECT_TRUE(in_group);
      in_group = false;
    } else if (!in_group) {
      EXPECT_TRUE(line.ends_with(": ")) << line;
      EXPECT_NE(line.front(), ' ') << line;
      in_group = true;
      ++groups;
    } else {
      EXPECT_TRUE(line.starts_with("     ") && line[5] != ' ') << line;
    }
  }
  // The last group needs its separator too, or the flag would still be set here.
  EXPECT_FALSE(in_group);
  EXPECT_EQ(groups, 18);
}

TEST(SettingsHelpDialog, OkAndTheCloseBoxBothEndIt) {
  ui::HeadlessHost host;
  // The scripts are used in the order given, one for each DoModal below.
  host.Expect(kSettingsHelpTemplate, [](HeadlessDialog& d) { EXPECT_TRUE(d.Click(ui::kIdOk)); });
  host.Expect(kSettingsHelpTemplate, [](HeadlessDialog& d) { EXPECT_TRUE(d.ClickCloseBox()); });
  host.Expect(kSettingsHelpTemplate, [](HeadlessDialog& d) { EXPECT_TRUE(d.PressEscape()); });
  SettingsHelpDialog help(host);
  EXPECT_EQ(help.DoModal(), ui::kIdOk);
  EXPECT_EQ(help.DoModal(), ui::kIdCancel);
  EXPECT_EQ(help.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(host.Problems().empty());
}

}  // namespace
}  // namespace tolvarine
