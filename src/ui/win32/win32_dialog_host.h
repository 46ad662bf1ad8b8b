#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_host.h"
#include "ui/open_dialogs.h"
#include "ui/win32/windows_api.h"

namespace tolvarine::ui {

class Win32DialogWindow;

// Runs dialogs with Windows' own dialog manager: each template becomes an in-memory dialog template, and the
// host runs the modal loops itself, so that it can hand Enter, Escape and the shortcuts to the dialog layer
// and drop the user's input to busy windows.
class Win32DialogHost final : public DialogHost {
 public:
  // Called once a dialog is on the screen and its modal loop runs: tests and the screenshot tool act here.
  using OpenHook = std::function<void(Win32DialogWindow& window)>;

  Win32DialogHost();
  ~Win32DialogHost() override;
  Win32DialogHost(const Win32DialogHost&) = delete;
  Win32DialogHost& operator=(const Win32DialogHost&) = delete;

  std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog_template,
                                                   DialogEvents& events) override;
  // Every message waiting, the user's input to busy windows dropped.
  void ProcessEventsWhileBusy() override;
  UiThreadQueue& UiQueue() override { return queue_; }
  void SetClipboardText(const std::string& text) override;

  void SetOpenHook(OpenHook hook) { open_hook_ = std::move(hook); }

 private:
  friend class Win32DialogWindow;

  // One message, as a modal loop hands it on: to the dialog it belongs to first.
  void Dispatch(MSG& message);
  [[nodiscard]] Win32DialogWindow* DialogOf(HWND window) const;

  // Every dialog window that exists, and those whose modal loops run (innermost last): a new dialog belongs
  // to the innermost one.
  std::vector<Win32DialogWindow*> windows_;
  OpenDialogs<Win32DialogWindow> open_;
  OpenHook open_hook_;
  // A message-only window whose posted messages run the queue: Windows' own modal loops (a move of a window,
  // its menu held open) dispatch those too, where a thread's message would be lost.
  HWND queue_window_ = nullptr;
  UiThreadQueue queue_;
};

}  // namespace tolvarine::ui
