#include "platform/web/fiber.h"

#include <utility>

#include "platform/web/page_imports.h"

extern "C" void tolvarine_web_task_body(tolvarine::platform::web::Fiber* task) {
  task->RunBody();
}

namespace tolvarine::platform::web {

Fiber::~Fiber() {
  Join();
}

bool Fiber::Start(std::function<void()> body) {
  if (running_) {
    return false;
  }
  Join();
  body_ = std::move(body);
  if (!stack_) {
    stack_ = std::make_unique<unsigned char[]>(kStackSize);
  }
  running_ = true;
  started_ = true;
  // The stack grows down from its end, kept at the 16-byte alignment the C stack has.
  tolvarine_page_start_task(this, stack_.get() + kStackSize);
  return true;
}

void Fiber::Join() {
  if (!started_) {
    return;
  }
  SuspendOnPage([this] { tolvarine_page_join_task(this); });
  started_ = false;
}

void Fiber::RunBody() {
  body_();
  running_ = false;
}

}  // namespace tolvarine::platform::web
