#include "ui/web/web_dialog_host.h"

#include "ui/web/page_ui_imports.h"

namespace tolvarine::ui::web {

std::unique_ptr<DialogWindow> WebDialogHost::CreateDialogWindow(const DialogTemplate& dialog_template,
                                                                DialogEvents& events) {
  return std::make_unique<WebDialogWindow>(dialog_template, events, open_hook_);
}

void WebDialogHost::SetClipboardText(const std::string& text) {
  tolvarine_ui_clipboard(text.data(), text.size());
}

}  // namespace tolvarine::ui::web
