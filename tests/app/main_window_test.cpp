// The main window and the About box on the headless host.
#include "app/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/utility_application.h"
#include "app/version_text.h"
#include "firmware/firmware_image.h"
#include "res/resource_ids.h"
#include "support/recording_commands.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using test_support::RecordingCommands;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui::HeadlessDialog;
using ui::HeadlessHost;

constexpr int kCommandButtons[] = {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton};
constexpr int kNeverShown[] = {kSetEecOffButton, kOffHookButton, kOnHookButton, kResetDmaButton};

TEST(MainWindow, OpensWithTheVersionInItsTitleAndOnlyCheckDeviceAndClose) {
  HeadlessHost host;
  MainWindow dlg(host);
  host.Expect(kMainDialogTemplate, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Tolvarine Utility Version: 7.04");
    EXPECT_EQ(d.IconId(), kMainIcon);
    for (const int id : {kCloseButton, kCheckDeviceButton, kMessageList}) {
      EXPECT_TRUE(d.IsVisible(id)) << id;
    }
    EXPECT_EQ(d.Text(kCheckDeviceButton), "Check Device");
    for (const int id : kCommandButtons) {
      EXPECT_FALSE(d.IsVisible(id)) << id;
    }
    for (const int id : kNeverShown) {
      EXPECT_FALSE(d.IsVisible(id)) << id;
    }
    EXPECT_EQ(d.Describe(), "Tolvarine Utility Version: 7.04\nMessages:\n[Close] [Check Device]\n");
    EXPECT_EQ(d.Focus(), kCloseButton) << "the first control";
    ASSERT_TRUE(d.PressEscape());
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_THAT(host.Problems(), IsEmpty());
}

TEST(MainWindow, TheVersionInTheTitleIsTheCarriedFirmwareVersion) {
  char text[16];
  std::snprintf(text, sizeof text, "%x.%02x", kCarriedImageVersion >> 8, kCarriedImageVersion & 0xFF);
  EXPECT_EQ(kVersionText, text);
}

TEST(MainWindow, CloseEscapeTheCloseBoxAndEnterOnCloseEndTheRun) {
  const std::vector<HeadlessHost::Script> endings = {
      [](HeadlessDialog& d) { ASSERT_TRUE(d.Click(kCloseButton)); },
      [](HeadlessDialog& d) { ASSERT_TRUE(d.PressEscape()); },
      [](HeadlessDialog& d) { ASSERT_TRUE(d.ClickCloseBox()); },
      [](HeadlessDialog& d) { ASSERT_TRUE(d.ChooseFromSystemMenu(ui::kCloseCommand)); },
      [](HeadlessDialog& d) { ASSERT_TRUE(d.PressEnter()); },  // the focus starts on Close
  };
  for (std::size_t i = 0; i < endings.size(); ++i) {
    HeadlessHost host;
    MainWindow dlg(host);
    host.Expect(kMainDialogTemplate, endings[i]);
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel) << "ending " << i;
    EXPECT_THAT(host.Problems(), IsEmpty()) << "ending " << i;
  }
}

TEST(MainWindow, EnterElsewhereThanOnAPushButtonEndsTheRunWithOk) {
  // The window has no default button, so Enter on the list sends OK, which ends the dialog too.
  HeadlessHost host;
  MainWindow dlg(host);
  host.Expect(kMainDialogTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.FocusOn(kMessageList));
    ASSERT_TRUE(d.PressEnter());
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
}

TEST(MainWindow, TheWindowMenuEndsWithTheAboutAndCopyEntriesAndF1OpensTheAboutBoxToo) {
  HeadlessHost host;
  MainWindow dlg(host);
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    const std::vector<ui::MenuItem> menu = d.SystemMenuItems();
    ASSERT_GE(menu.size(), 3u);
    EXPECT_TRUE(menu[menu.size() - 3].separator);
    EXPECT_EQ(menu[menu.size() - 2].text, "&About Tolvarine Utility ...");
    EXPECT_EQ(menu[menu.size() - 2].command, kAboutBoxMenuCommand);
    EXPECT_EQ(menu.back().text, "Copy messages");
    EXPECT_EQ(menu.back().command, kCopyMessagesMenuCommand);
    dlg.Log().Print(" a line");
    const std::string before = d.Describe();
    ASSERT_TRUE(d.ChooseFromSystemMenu(kAboutBoxMenuCommand));
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Describe(), before);
    ASSERT_TRUE(d.Press(ui::Shortcut::Help));
    ASSERT_TRUE(d.PressEscape());
  });
  host.Expect(kAboutBoxTemplate, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Describe(), "About Velmora\nTolvarine Utility\nVersion 0.2.0.6\n[OK]\n");
    EXPECT_EQ(d.Focus(), ui::kIdOk);
    EXPECT_TRUE(d.HasCloseBox());
    ASSERT_TRUE(d.PressEnter());
  });
  host.Expect(kAboutBoxTemplate, [](HeadlessDialog& d) { ASSERT_TRUE(d.ClickCloseBox()); });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_THAT(host.Opened(), ElementsAre(kMainDialogTemplate, kAboutBoxTemplate, kAboutBoxTemplate));
  EXPECT_THAT(host.Problems(), IsEmpty());
}

TEST(MainWindow, TheWholeLogIsSelectedAndCopiedFromTheKeyboardOrTheWindowMenu) {
  HeadlessHost host;
  MainWindow dlg(host);
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    for (const char* line : {" Found device on COM5", " ", "\t Device BT address : 53C"}) {
      dlg.Log().Print("%s", line);
    }
    const std::string whole_log = " Found device on COM5\n \n\t Device BT address : 53C\n";
    ASSERT_TRUE(d.FocusOn(kCheckDeviceButton));  // wherever the focus is
    ASSERT_TRUE(d.Press(ui::Shortcut::SelectAll));
    EXPECT_TRUE(d.AllLinesSelected(kMessageList));
    EXPECT_EQ(d.CurSel(kMessageList), -1) << "still a list without a selection of its own";
    ASSERT_TRUE(d.Press(ui::Shortcut::Copy));
    EXPECT_EQ(host.ClipboardText(), whole_log);
    host.SetClipboardText("");
    ASSERT_TRUE(d.ChooseFromSystemMenu(kCopyMessagesMenuCommand));
    EXPECT_EQ(host.ClipboardText(), whole_log);
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_THAT(host.Problems(), IsEmpty());
}

TEST(MainWindow, ButtonsRunTheirCommandsAndShowTogether) {
  HeadlessHost host;
  MainWindow dlg(host);
  RecordingCommands commands;
  dlg.SetCommands(&commands);
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    EXPECT_FALSE(d.Click(kUpdateFirmwareButton)) << "hidden";
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    dlg.ShowCommandButtons(true);
    for (const int id : kCommandButtons) {
      EXPECT_TRUE(d.IsVisible(id)) << id;
    }
    for (const int id : kNeverShown) {
      EXPECT_FALSE(d.IsVisible(id)) << id;
    }
    ASSERT_TRUE(d.Click(kUpdateFirmwareButton));
    ASSERT_TRUE(d.Click(kSettingButton));
    ASSERT_TRUE(d.Click(kDebugTraceButton));
    ASSERT_TRUE(d.FocusOn(kCheckDeviceButton));
    ASSERT_TRUE(d.PressEnter());
    dlg.ShowCommandButtons(false);
    for (const int id : kCommandButtons) {
      EXPECT_FALSE(d.IsVisible(id)) << id;
    }
    dlg.SetCommands(nullptr);
    ASSERT_TRUE(d.Click(kCheckDeviceButton));  // does nothing
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_THAT(commands.Runs(),
              ElementsAre(MainCommand::CheckDevice, MainCommand::UpdateFirmware, MainCommand::Setting,
                          MainCommand::DebugTrace, MainCommand::CheckDevice));
}

TEST(MainWindow, ScrollsTheNewest23LinesIntoViewOnceThereAreMoreThan25) {
  HeadlessHost host;
  MainWindow dlg(host);
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    for (int i = 1; i <= 25; ++i) {
      dlg.Log().Print("line %d", i);
      EXPECT_EQ(d.TopIndex(kMessageList), 0);
    }
    dlg.Log().Print("line 26");
    EXPECT_EQ(d.TopIndex(kMessageList), 3);
    dlg.Log().Print("line 27");
    EXPECT_EQ(d.TopIndex(kMessageList), 4);
    ASSERT_TRUE(d.PressEscape());
  });
  dlg.DoModal();
  EXPECT_THAT(host.Problems(), IsEmpty());
}

TEST(MainWindow, EveryLogLineLandsInTheListScrolledAndDrawnAtOnce) {
  HeadlessHost host;
  MainWindow dlg(host);
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    dlg.Log().Print(" same");
    dlg.Log().Print(" same");
    dlg.Log().Print(" ");
    EXPECT_THAT(d.Items(kMessageList), ElementsAre(" same", " same", " "));
    EXPECT_EQ(d.RepaintCount(kMessageList), 3);
    for (int i = 4; i <= 26; ++i) {
      dlg.Log().Print("line %d", i);
    }
    EXPECT_EQ(d.Count(kMessageList), 26);
    EXPECT_EQ(d.TopIndex(kMessageList), 3);
    EXPECT_EQ(d.RepaintCount(kMessageList), 26);
    EXPECT_FALSE(d.Pick(kMessageList, 0)) << "the list allows no selection";
    ASSERT_TRUE(d.PressEscape());
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.Log().LineCount(), 26);
  EXPECT_THAT(host.Problems(), IsEmpty());
}

TEST(UtilityApplication, RunsTheMainWindowWithTheCommandsMadeForIt) {
  HeadlessHost host;
  RecordingCommands* made = nullptr;
  UtilityApplication app(host, [&](MainWindow& window) {
    window.Log().Print(" made");
    auto commands = std::make_unique<RecordingCommands>();
    made = commands.get();
    return commands;
  });
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    EXPECT_THAT(made->Runs(), ElementsAre(MainCommand::CheckDevice));
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_THAT(host.Problems(), IsEmpty());

  UtilityApplication without_commands(host, nullptr);
  host.Expect(kMainDialogTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    ASSERT_TRUE(d.PressEscape());
  });
  EXPECT_FALSE(without_commands.InitInstance());
  EXPECT_THAT(host.Problems(), IsEmpty());
}

}  // namespace
}  // namespace tolvarine
