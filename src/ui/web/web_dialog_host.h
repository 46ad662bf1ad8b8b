#pragma once

#include "ui/dialog_host.h"

namespace tolvarine::ui::web {

// Runs dialogs as windows of the web page. A command's waits suspend on the page, which goes on painting
// and answering meanwhile, so there is nothing to do while busy.
class WebDialogHost final : public DialogHost {
 public:
  std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog_template,
                                                   DialogEvents& events) override;
  void ProcessEventsWhileBusy() override {}
  void SetClipboardText(const std::string& text) override;
  UiThreadQueue& UiQueue() override { return queue_; }

 private:
  UiThreadQueue queue_;
};

}  // namespace tolvarine::ui::web
