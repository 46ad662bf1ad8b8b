#include "app/velmora_dlg.h"

#include <string>

#include "app/about_dlg.h"
#include "app/version_text.h"
#include "res/resource_ids.h"
#include "res/shell_templates.h"
#include "res/string_table.h"
#include "ui/data_exchange.h"

namespace tolvarine {

CVelmoraDlg::CVelmoraDlg(ui::DialogHost& host)
    : ui::Dialog(host, MainDialogTemplate()), m_icon(kMainIcon), log_view_(m_message_list) {
  message_log_.Attach(&log_view_);
  MapClicked(kCheckDeviceButton, [this] { OnCheckDevice(); });
  MapClicked(kUpdateFirmwareButton, [this] { OnUpdateFirmware(); });
  MapClicked(kSettingButton, [this] { OnSetting(); });
  MapClicked(kDebugTraceButton, [this] { OnDebugTrace(); });
}

void CVelmoraDlg::ShowCommandButtons(bool show) {
  for (const int id : {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}) {
    Item(id).Show(show);
  }
}

void CVelmoraDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kMessageList, m_message_list);
}

bool CVelmoraDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (ui::SystemMenu* menu = GetSystemMenu()) {
    const std::string about = LoadResourceString(kAboutMenuString);
    if (!about.empty()) {
      menu->AppendSeparator();
      menu->AppendItem(IDM_ABOUTBOX, about);
    }
  }
  SetIcon(m_icon);
  SetWindowText("Tolvarine Utility Version: " + std::string(VersionText));
  return true;
}

void CVelmoraDlg::OnSysCommand(int command) {
  if ((command & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about(Host());
    about.DoModal();
  } else {
    ui::Dialog::OnSysCommand(command);
  }
}

void CVelmoraDlg::OnCheckDevice() {
  if (commands_ != nullptr) {
    commands_->OnCheckDevice();
  }
}

void CVelmoraDlg::OnUpdateFirmware() {
  if (commands_ != nullptr) {
    commands_->OnUpdateFirmware();
  }
}

void CVelmoraDlg::OnSetting() {
  if (commands_ != nullptr) {
    commands_->OnSetting();
  }
}

void CVelmoraDlg::OnDebugTrace() {
  if (commands_ != nullptr) {
    commands_->OnDebugTrace();
  }
}

}  // namespace tolvarine
