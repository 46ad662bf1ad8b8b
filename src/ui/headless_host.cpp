/*
 * Keeps the scripts, the stack of open dialogs and the records a test reads afterwards. A dialog
 * it creates calls back during its modal run to push itself, take a script, report problems and
 * pop itself.
 */
#include "ui/headless_host.h"

#include <algorithm>
#include <utility>

#include "ui/headless_dialog.h"

namespace tolvarine::ui {

HeadlessHost::HeadlessHost() = default;

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Expect(int template_id, Script script) {
  scripts_[template_id].push_back(std::move(script));
}

void HeadlessHost::SetDefaultScript(Script script) {
  default_script_ = std::move(script);
}

std::unique_ptr<DialogWindow> HeadlessHost::CreateDialogWindow(const DialogTemplate& dialog_template,
                                                               DialogEvents& events) {
  // The dialog keeps a reference to this host, so the host must outlive the window.
  return std::make_unique<HeadlessDialog>(*this, dialog_template, events);
}

void HeadlessHost::ProcessEventsWhileBusy() {
  if (while_busy_) {
    while_busy_();
  }
}

void HeadlessHost::RunPostedUntil(const std::function<bool()>& done) {
  constexpr std::chrono::milliseconds kPatience{50};
  while (!done()) {
    if (!queue_.RunOne()) {
      // The wait is limited to 50 ms at a time so that `done` is asked again even when nothing is
      // posted.
      queue_.WaitForPosted(kPatience);
    }
  }
}

int HeadlessHost::PendingScripts() const {
  int pending = 0;
  for (const auto& [id, queue] : scripts_) {
    pending += static_cast<int>(queue.size());
  }
  return pending;
}

HeadlessHost::Script HeadlessHost::TakeScript(int template_id) {
  const auto queue = scripts_.find(template_id);
  if (queue == scripts_.end() || queue->second.empty()) {
    // Returns a copy, so the default serves any number of dialogs. If none was set, the empty
    // function tells RunModal to report the missing script.
    return default_script_;
  }
  Script script = std::move(queue->second.front());
  // The script leaves the queue before it runs, so a nested dialog of the same template takes the
  // next one.
  queue->second.pop_front();
  return script;
}

void HeadlessHost::Report(std::string problem) {
  problems_.push_back(std::move(problem));
}

void HeadlessHost::Push(HeadlessDialog* dialog) {
  opened_.push_back(dialog->TemplateId());
  open_.Push(dialog);
}

void HeadlessHost::Pop(HeadlessDialog* dialog) {
  open_.Pop(dialog);
}

}  // namespace tolvarine::ui
