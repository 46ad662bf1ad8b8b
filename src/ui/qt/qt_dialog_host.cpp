#include "ui/qt/qt_dialog_host.h"

#include "ui/qt/qt_dialog_window.h"

namespace tolvarine::ui {

std::unique_ptr<DialogWindow> QtDialogHost::CreateDialogWindow(const DialogTemplate& dialog_template,
                                                               DialogEvents& events) {
  // A window of its own has no owner; any other dialog is owned by, and modal over, the innermost open one.
  QDialog* owner = dialog_template.style.app_window || open_.empty() ? nullptr : open_.back();
  return std::make_unique<QtDialogWindow>(*this, dialog_template, events, owner);
}

}  // namespace tolvarine::ui
