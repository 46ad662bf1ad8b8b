#pragma once

#include <memory>
#include <string>

#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/ui_thread_queue.h"

namespace tolvarine::ui {

// What runs dialogs: the Qt host on a desktop, the headless host in tests and on the command line.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Builds the window of a dialog about to run, with the template's controls in their start state and the
  // lists still empty. Null when the window cannot be made. `events` outlives the window.
  virtual std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog_template,
                                                           DialogEvents& events) = 0;

  // Lets the windows paint, move and answer the window manager while a command holds the user-interface
  // thread; what the user does to a busy window is dropped, not kept for later. The waits of a command call
  // this every few tens of milliseconds, on the user-interface thread only.
  virtual void ProcessEventsWhileBusy() = 0;

  // The user-interface thread's queue. Commands run on a thread of their own; what they show (log lines,
  // progress, buttons) and the modal dialogs they run reach the windows through it, in the order they asked.
  [[nodiscard]] virtual UiThreadQueue& UiQueue() = 0;

  // Puts text on the clipboard, lines separated by '\n'.
  virtual void SetClipboardText(const std::string& text) = 0;
};

}  // namespace tolvarine::ui
