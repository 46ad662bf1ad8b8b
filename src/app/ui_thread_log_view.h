#pragma once

#include <string>

#include "log/message_log.h"
#include "ui/ui_thread_queue.h"

namespace tolvarine {

// Hands the lines a command logs on its own thread to a view on the user-interface thread, in order; lines
// logged there go straight through.
class UiThreadLogView final : public MessageLogView {
 public:
  // Both outlive this view and every line queued through it.
  UiThreadLogView(MessageLogView& view, ui::UiThreadQueue& queue) : view_(view), queue_(queue) {}

  void AddLine(const std::string& line) override {
    queue_.RunHereOrPost([this, line] { view_.AddLine(line); });
  }
  void RepaintNow() override {
    queue_.RunHereOrPost([this] { view_.RepaintNow(); });
  }

 private:
  MessageLogView& view_;
  ui::UiThreadQueue& queue_;
};

}  // namespace tolvarine
