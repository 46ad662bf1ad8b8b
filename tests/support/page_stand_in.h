#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/control_rules.h"
#include "ui/dialog_window.h"
#include "ui/web/page_events.h"

namespace tolvarine::ui::web {

// What the page shows of one control, as the module's calls to the page have drawn it.
struct DrawnControl {
  std::string text;  // as last set; the template's own texts the page takes from the template's JSON
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  std::vector<std::string> lines;
  int selection = -1;
  int top = 0;
  bool all_lines_marked = false;
  ProgressSteps progress;
};

struct DrawnWindow {
  std::string template_json;
  std::string menu_json;
  std::string caption;
  bool shown = false;
  bool busy = false;
  bool minimized = false;
  int focus = kNoControl;
  std::map<int, DrawnControl> controls;
};

// What the page reports the user did.
struct UserEvent {
  PageEvent kind = PageEvent::Focus;
  int control = 0;
  int value = 0;
  std::string text;
};

// The page the module's imports reach off the page (tolvarine_ui_*, page_ui_imports.h): it keeps each window
// as the page would draw it, and plays the user's turns each time a modal run waits for the user. One lives
// while a test runs; the imports find it.
class StandInPage {
 public:
  StandInPage();
  ~StandInPage();
  StandInPage(const StandInPage&) = delete;
  StandInPage& operator=(const StandInPage&) = delete;

  // The one a test has made; the test fails when there is none.
  static StandInPage& Current();

  // The next wait on the page runs `turn` (the user acting on the windows) and reports what it answers.
  void QueueTurn(std::function<UserEvent()> turn) { turns_.push_back(std::move(turn)); }
  void QueueEvent(UserEvent event) {
    QueueTurn([event = std::move(event)] { return event; });
  }

  // The window shown last and still shown.
  [[nodiscard]] DrawnWindow& Top();
  [[nodiscard]] const std::map<int, DrawnWindow>& Windows() const { return windows_; }
  [[nodiscard]] const std::string& Clipboard() const { return clipboard_; }

  // For the imports.
  int Create(std::string template_json);
  void Destroy(int window);
  void Show(int window, std::string menu_json);
  void Hide(int window);
  int WaitEvent(int window);
  [[nodiscard]] const UserEvent& Event() const { return event_; }
  [[nodiscard]] DrawnWindow& Window(int window);
  [[nodiscard]] DrawnControl& Control(int window, int id) { return Window(window).controls[id]; }
  void SetClipboard(std::string text) { clipboard_ = std::move(text); }

 private:
  std::map<int, DrawnWindow> windows_;
  std::vector<int> shown_;  // bottom to top
  std::deque<std::function<UserEvent()>> turns_;
  UserEvent event_;
  int next_window_ = 1;
  std::string clipboard_;
};

}  // namespace tolvarine::ui::web
