#pragma once

// Plays the user of dialogs on the Win32 host, through the messages Windows itself would send: a script per
// dialog template, run once that dialog's modal loop is going; nested dialogs take their own scripts.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/win32/win32_dialog_host.h"
#include "ui/win32/win32_dialog_window.h"
#include "ui/win32/windows_api.h"

namespace tolvarine::test_support {

class Win32User {
 public:
  using Script = std::function<void(ui::Win32DialogWindow& window)>;

  explicit Win32User(ui::Win32DialogHost& host) {
    host.SetOpenHook([this](ui::Win32DialogWindow& window) {
      opened_.push_back(window.Template().id);
      auto& queue = scripts_[window.Template().id];
      if (queue.empty()) {
        unexpected_.push_back(window.Template().id);
        PressKey(window, VK_ESCAPE);
        return;
      }
      const Script script = std::move(queue.front());
      queue.pop_front();
      script(window);
    });
  }

  void Expect(int template_id, Script script) { scripts_[template_id].push_back(std::move(script)); }

  [[nodiscard]] const std::vector<int>& Opened() const { return opened_; }
  // Dialogs that opened without a script (each was sent Escape).
  [[nodiscard]] const std::vector<int>& Unexpected() const { return unexpected_; }

  // A click on a push button or check box; returns once its handler, and any dialog it runs, are done.
  static void Click(const ui::Win32DialogWindow& window, int id) {
    SendMessageW(window.ControlHandle(id), BM_CLICK, 0, 0);
  }
  // A key pressed where the focus is; the dialog's modal loop takes it once the script returns.
  static void PressKey(const ui::Win32DialogWindow& window, WPARAM key) {
    HWND focus = GetFocus();
    PostMessageW(focus != nullptr ? focus : window.Handle(), WM_KEYDOWN, key, 0);
  }
  // A choice from the window menu, as when the user picks it there.
  static void ChooseFromWindowMenu(const ui::Win32DialogWindow& window, WPARAM command) {
    PostMessageW(window.Handle(), WM_SYSCOMMAND, command, 0);
  }
  static std::vector<std::string> Lines(const ui::Win32DialogWindow& window, int id) {
    std::vector<std::string> lines;
    for (int i = 0; i < window.Count(id); ++i) {
      lines.push_back(window.ItemText(id, i));
    }
    return lines;
  }

 private:
  std::map<int, std::deque<Script>> scripts_;
  std::vector<int> opened_;
  std::vector<int> unexpected_;
};

}  // namespace tolvarine::test_support
