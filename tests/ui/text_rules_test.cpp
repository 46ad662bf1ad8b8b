#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/access_keys.h"
#include "ui/accessible_name.h"
#include "ui/dialog_template.h"
#include "ui/list_order.h"

namespace tolvarine::ui {
namespace {

TEST(AccessKeys, AmpersandMarksTheNextLetterAndDoublesShowOne) {
  EXPECT_EQ(StripAccessKeys("&Reset DMA"), "Reset DMA");
  EXPECT_EQ(StripAccessKeys("&About Tolvarine Utility ..."), "About Tolvarine Utility ...");
  EXPECT_EQ(StripAccessKeys("Salt && Pepper"), "Salt & Pepper");
  EXPECT_EQ(StripAccessKeys("Ends in &"), "Ends in &");
  EXPECT_EQ(StripAccessKeys("Mi&nimize"), "Minimize");
}

TEST(ListOrder, UnsortedAppendsAndSortedInsertsIgnoringCaseAfterEqualLines) {
  const std::vector<std::string> lines = {"alpha", "Beta", "delta"};
  EXPECT_EQ(InsertPosition(lines, "aardvark", false), 3);
  EXPECT_EQ(InsertPosition(lines, "aardvark", true), 0);
  EXPECT_EQ(InsertPosition(lines, "charlie", true), 2);
  EXPECT_EQ(InsertPosition(lines, "beta", true), 2);
  EXPECT_EQ(InsertPosition(lines, "Zulu", true), 3);
  EXPECT_EQ(InsertPosition({}, "x", true), 0);
}

TEST(AccessibleName, OwnTextElseTheLabelBesideOrAboveElseItsOwnNameElseTheCaption) {
  const auto label = [](const char* text, DialogRect rect) {
    return ControlTemplate{.kind = ControlKind::StaticText, .text = text, .rect = rect};
  };
  const auto control = [](ControlKind kind, DialogRect rect) {
    return ControlTemplate{.kind = kind, .rect = rect};
  };
  const DialogTemplate dialog{
      .caption = "Set Parameters",
      .controls = {
          label("Far &Left", {0, 40, 20, 10}),
          label("Dialing Plan", {30, 40, 40, 13}),
          label("Messages:", {100, 0, 60, 12}),
          label("Too far above", {0, 100, 60, 10}),
          {.kind = ControlKind::PushButton, .text = "&Help", .rect = {200, 0, 50, 14}},
          {.kind = ControlKind::StaticText, .text = "50 && more", .rect = {200, 20, 50, 14}},
          {.kind = ControlKind::StaticText,
           .text = "A&B",
           .rect = {200, 40, 50, 14},
           .style = {.no_prefix = true}},
      }};
  const struct {
    ControlTemplate control;
    std::string name;
  } cases[] = {
      // A drop-down's template height is its opened list's: the label lines up with its first line.
      {control(ControlKind::DropDown, {75, 39, 60, 48}), "Dialing Plan"},
      {control(ControlKind::ListBox, {100, 14, 60, 80}), "Messages:"},
      {control(ControlKind::ProgressBar, {0, 120, 60, 8}), "Set Parameters"},
      {{.kind = ControlKind::ProgressBar, .rect = {0, 120, 60, 8}, .accessible_name = "Firmware Update"},
       "Firmware Update"},
      // A label beside it still names it.
      {{.kind = ControlKind::ListBox, .rect = {100, 14, 60, 80}, .accessible_name = "unused"}, "Messages:"},
      {control(ControlKind::Icon, {300, 300, 20, 20}), "Set Parameters"},
      {dialog.controls[4], "Help"},
      {dialog.controls[5], "50 & more"},
      {dialog.controls[6], "A&B"},
  };
  for (const auto& [control_template, name] : cases) {
    EXPECT_EQ(AccessibleName(dialog, control_template), name) << control_template.rect.x;
  }
  // The label itself, for a host to link it to the control.
  EXPECT_EQ(NamingLabel(dialog, cases[0].control), &dialog.controls[1]);
  EXPECT_EQ(NamingLabel(dialog, cases[2].control), nullptr);
  EXPECT_EQ(NamingLabel(dialog, dialog.controls[4]), nullptr);
}

}  // namespace
}  // namespace tolvarine::ui
