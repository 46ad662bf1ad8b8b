#include "app/about_box.h"

#include "res/shell_templates.h"

namespace tolvarine {

AboutBox::AboutBox(ui::DialogHost& host) : ui::Dialog(host, AboutBoxTemplate()) {}

}  // namespace tolvarine
