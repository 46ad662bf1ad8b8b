#pragma once

#include <functional>
#include <utility>

#include "ui/dialog_host.h"
#include "ui/web/web_dialog_window.h"

namespace tolvarine::ui::web {

// Runs dialogs as windows of the web page. A command's waits suspend on the page, which goes on painting
// and answering meanwhile, so there is nothing to do while busy.
class WebDialogHost final : public DialogHost {
 public:
  using OpenHook = WebDialogWindow::OpenHook;

  std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog_template,
                                                   DialogEvents& events) override;
  void ProcessEventsWhileBusy() override {}
  void SetClipboardText(const std::string& text) override;
  UiThreadQueue& UiQueue() override { return queue_; }
  // Called with each window once it shows, before its modal run first waits on the page (for tests).
  void SetOpenHook(OpenHook hook) { open_hook_ = std::move(hook); }

 private:
  UiThreadQueue queue_;
  OpenHook open_hook_;
};

}  // namespace tolvarine::ui::web
