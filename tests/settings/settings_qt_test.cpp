// The settings dialog and its help page as Qt windows on the offscreen platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <vector>

#include "settings/settings_dialog.h"
#include "settings/settings_ids.h"
#include "settings/settings_templates.h"
#include "support/qt_application.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine {
namespace {

using ui::QtDialogWindow;

QWidget* Focused() {
  return QApplication::focusWidget();
}

TEST(SettingsQt, OldFirmwareDisablesWidgetsAndEnterCancelsFromACheckBox) {
  ui::TestApplication();
  ui::QtDialogHost host;
  SettingsDialog dialog(host, 0x301);
  dialog.Values() = {.aec = 1, .dtmf_command = 1, .mic_vol_index = 3};
  // The hook has to be in place before DoModal, which returns only once something in the hook has
  // ended the dialog.
  host.SetOpenHook([](QtDialogWindow& w) {
    // Qt reports no focus widget until one of its windows is active, so the focus checks below
    // depend on this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.Widget()));
    EXPECT_EQ(w.Widget().windowTitle().toStdString(), "Set Tolvarine Parameters");
    EXPECT_FALSE(w.Widget().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    for (int id : {kDtmfToneCommandCheck, kDtmfThresholdList, kEchoDepthList, kRotaryFeatureCheck,
                   kInputScalingList, kEchoDepthLabel}) {
      EXPECT_FALSE(w.ControlWidget(id)->isEnabled()) << id;
    }
    auto* dtmf = static_cast<QCheckBox*>(w.ControlWidget(kDtmfToneCommandCheck));
    EXPECT_TRUE(dtmf->isChecked()) << "disabled, and still showing its member";
    auto* mic = static_cast<QComboBox*>(w.ControlWidget(kMicVolumeList));
    EXPECT_EQ(mic->currentIndex(), 3);
    EXPECT_EQ(mic->count(), 5);
    // A click moves the focus to the check box; Enter then goes to the default button, Cancel.
    QTest::mouseClick(w.ControlWidget(kLedDebugCheck), Qt::LeftButton);
    EXPECT_EQ(Focused(), w.ControlWidget(kLedDebugCheck));
    // The key goes to the focused check box and not to the button, so the dialog's own default
    // button handling is tested.
    QTest::keyClick(Focused(), Qt::Key_Return);
  });
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  // Cancel stores nothing, so the click on the check box must not show up in the values.
  EXPECT_EQ(dialog.Values().led_display, 0);
}

TEST(SettingsQt, HelpOpensOverTheSettingsDialogAndOkStoresTheControls) {
  ui::TestApplication();
  ui::QtDialogHost host;
  SettingsDialog dialog(host, 0x704);
  std::vector<std::string> seen;
  // The hook runs for both windows, the second time nested inside the first, and tells them apart
  // by template id.
  host.SetOpenHook([&](QtDialogWindow& w) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.Widget()));
    if (w.Template().id == kSettingsTemplate) {
      // Noted before the Help click; noted after it, "help" would come first in the list.
      seen.emplace_back("settings");
      QTest::mouseClick(w.ControlWidget(kHelpButton), Qt::LeftButton);  // the help runs inside this click
      QTest::mouseClick(w.ControlWidget(kCallerIdCheck), Qt::LeftButton);
      QTest::mouseClick(w.ControlWidget(kSettingsOkButton), Qt::LeftButton);
    } else {
      seen.emplace_back("help");
      EXPECT_EQ(QApplication::activeModalWidget(), &w.Widget());
      EXPECT_TRUE(w.Widget().windowFlags().testFlag(Qt::WindowCloseButtonHint));
      auto* text = static_cast<QListWidget*>(w.ControlWidget(kHelpTextList));
      ASSERT_EQ(text->count(), 72);
      EXPECT_EQ(text->item(71)->text().toStdString(), "    ");
      // Item views take mouse input on their viewport, so the click is aimed there, at the middle
      // of the second row.
      QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->visualItemRect(text->item(1)).center());
      EXPECT_TRUE(text->selectedItems().isEmpty());
      // Ends the inner dialog, and the settings branch goes on after its Help click.
      w.Widget().close();
    }
  });
  EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
  EXPECT_THAT(seen, ::testing::ElementsAre("settings", "help"));
  // The box was clicked after the help had closed, so the settings dialog was still taking input
  // by then.
  EXPECT_EQ(dialog.Values().callerid, 1);
  // No step here touches the threshold list, and OK must leave its index at 2.
  EXPECT_EQ(dialog.Values().dtmf_th_index, 2);
}

}  // namespace
}  // namespace tolvarine
