#include "ui/qt/qt_dialog_host.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include "ui/qt/qt_dialog_window.h"
#include "ui/qt/qt_queue_waker.h"

namespace tolvarine::ui {

QtDialogHost::QtDialogHost()
    : queue_([this] { queue_waker_->Wake(); }), queue_waker_(std::make_unique<QtQueueWaker>(queue_)) {}

QtDialogHost::~QtDialogHost() = default;

std::unique_ptr<DialogWindow> QtDialogHost::CreateDialogWindow(const DialogTemplate& dialog_template,
                                                               DialogEvents& events) {
  // A window of its own has no owner; any other dialog is owned by, and modal over, the innermost open one.
  QDialog* owner = dialog_template.style.app_window ? nullptr : open_.Top();
  return std::make_unique<QtDialogWindow>(*this, dialog_template, events, owner);
}

void QtDialogHost::ProcessEventsWhileBusy() {
  // Not ExcludeUserInputEvents: that keeps the user's clicks for later, and they would start a command once
  // this one ends. Busy windows drop them instead.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtDialogHost::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace tolvarine::ui
