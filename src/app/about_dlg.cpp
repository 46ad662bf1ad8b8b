#include "app/about_dlg.h"

#include "res/shell_templates.h"

namespace tolvarine {

CAboutDlg::CAboutDlg(ui::DialogHost& host) : ui::Dialog(host, AboutBoxTemplate()) {}

}  // namespace tolvarine
