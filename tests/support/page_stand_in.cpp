#include "support/page_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/web/page_imports.h"
#include "ui/web/page_ui_imports.h"

namespace tolvarine::ui::web {
namespace {

StandInPage* current_stand_in = nullptr;

std::string PageText(const char* text, std::size_t length) {
  return {text, length};
}

}  // namespace

StandInPage::StandInPage() {
  EXPECT_EQ(current_stand_in, nullptr) << "one stand-in page at a time";
  current_stand_in = this;
}

StandInPage::~StandInPage() {
  EXPECT_TRUE(turns_.empty()) << turns_.size() << " user turns left unplayed";
  current_stand_in = nullptr;
}

StandInPage& StandInPage::Current() {
  if (current_stand_in == nullptr) {
    ADD_FAILURE() << "the module called the page with no stand-in page";
    std::abort();
  }
  return *current_stand_in;
}

DrawnWindow& StandInPage::Top() {
  if (shown_.empty()) {
    ADD_FAILURE() << "no window is shown";
    std::abort();
  }
  return Window(shown_.back());
}

DrawnWindow& StandInPage::Window(int window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) {
    ADD_FAILURE() << "the module called the page for window " << window << ", which it does not have";
    std::abort();
  }
  return found->second;
}

int StandInPage::Create(std::string template_json) {
  const int window = next_window_++;
  windows_[window].template_json = std::move(template_json);
  return window;
}

void StandInPage::Destroy(int window) {
  Hide(window);
  windows_.erase(window);
}

void StandInPage::Show(int window, std::string menu_json) {
  DrawnWindow& drawn = Window(window);
  drawn.menu_json = std::move(menu_json);
  drawn.shown = true;
  shown_.push_back(window);
}

void StandInPage::Hide(int window) {
  Window(window).shown = false;
  std::erase(shown_, window);
}

int StandInPage::WaitEvent(int window) {
  EXPECT_TRUE(!shown_.empty() && shown_.back() == window)
      << "a modal run waits on a window that is not on top";
  if (turns_.empty()) {
    // The page would wait for the user for ever: the test ends the dialog as a user would, and fails.
    ADD_FAILURE() << "the module waits for a user who has nothing left to do";
    event_ = {.kind = PageEvent::Escape};
  } else {
    const std::function<UserEvent()> turn = std::move(turns_.front());
    turns_.pop_front();
    event_ = turn();
  }
  return static_cast<int>(event_.kind);
}

}  // namespace tolvarine::ui::web

using tolvarine::ui::web::StandInPage;

namespace {

tolvarine::ui::web::DrawnControl& DrawnControlOf(int window, int id) {
  return StandInPage::Current().Control(window, id);
}

}  // namespace

extern "C" {

int tolvarine_ui_create(const char* json, std::size_t length) {
  return StandInPage::Current().Create(tolvarine::ui::web::PageText(json, length));
}

void tolvarine_ui_destroy(int window) {
  StandInPage::Current().Destroy(window);
}

void tolvarine_ui_show(int window, const char* menu_json, std::size_t length) {
  StandInPage::Current().Show(window, tolvarine::ui::web::PageText(menu_json, length));
}

void tolvarine_ui_hide(int window) {
  StandInPage::Current().Hide(window);
}

int tolvarine_ui_wait_event(int window) {
  return StandInPage::Current().WaitEvent(window);
}

int tolvarine_ui_event_control(int /*window*/) {
  return StandInPage::Current().Event().control;
}

int tolvarine_ui_event_value(int /*window*/) {
  return StandInPage::Current().Event().value;
}

std::size_t tolvarine_ui_event_text_length(int /*window*/) {
  return StandInPage::Current().Event().text.size();
}

void tolvarine_ui_event_text(int /*window*/, char* buffer, std::size_t length) {
  const std::string& text = StandInPage::Current().Event().text;
  std::copy_n(text.begin(), std::min(length, text.size()), buffer);
}

void tolvarine_ui_set_caption(int window, const char* text, std::size_t length) {
  StandInPage::Current().Window(window).caption = tolvarine::ui::web::PageText(text, length);
}

void tolvarine_ui_set_text(int window, int id, const char* text, std::size_t length) {
  DrawnControlOf(window, id).text = tolvarine::ui::web::PageText(text, length);
}

void tolvarine_ui_set_check(int window, int id, int state) {
  DrawnControlOf(window, id).checked = state != 0;
}

void tolvarine_ui_enable(int window, int id, int enable) {
  DrawnControlOf(window, id).enabled = enable != 0;
}

void tolvarine_ui_show_control(int window, int id, int show) {
  DrawnControlOf(window, id).visible = show != 0;
}

void tolvarine_ui_focus(int window, int id) {
  StandInPage::Current().Window(window).focus = id;
}

void tolvarine_ui_insert_item(int window, int id, int index, const char* text, std::size_t length) {
  std::vector<std::string>& lines = DrawnControlOf(window, id).lines;
  ASSERT_TRUE(index >= 0 && static_cast<std::size_t>(index) <= lines.size())
      << "line " << index << " inserted into " << lines.size();
  lines.insert(lines.begin() + index, tolvarine::ui::web::PageText(text, length));
}

void tolvarine_ui_select(int window, int id, int index) {
  DrawnControlOf(window, id).selection = index;
}

void tolvarine_ui_select_all_lines(int window, int id) {
  DrawnControlOf(window, id).all_lines_marked = true;
}

void tolvarine_ui_set_top(int window, int id, int index) {
  DrawnControlOf(window, id).top = index;
}

void tolvarine_ui_progress(int window, int id, int done, int total) {
  DrawnControlOf(window, id).progress = {.done = done, .total = total};
}

void tolvarine_ui_busy(int window, int busy) {
  StandInPage::Current().Window(window).busy = busy != 0;
}

void tolvarine_ui_minimize(int window) {
  StandInPage::Current().Window(window).minimized = true;
}

void tolvarine_ui_clipboard(const char* text, std::size_t length) {
  StandInPage::Current().SetClipboard(tolvarine::ui::web::PageText(text, length));
}

// Off the page there is one flow of control and its stack is the machine's: nothing to keep.
void* tolvarine_web_stack_pointer() {
  return nullptr;
}

void tolvarine_web_set_stack_pointer(void* /*pointer*/) {}
}
