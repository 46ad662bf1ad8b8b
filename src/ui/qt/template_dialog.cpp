#include "ui/qt/template_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QString>

#include "ui/system_menu.h"

namespace tolvarine::ui {

TemplateDialog::TemplateDialog(DialogEvents& events, QWidget* parent) : QDialog(parent), events_(events) {}

void TemplateDialog::ShowWindowMenu(const QPoint& where) {
  const SystemMenu* menu = events_.WindowMenu();
  if (menu == nullptr) {
    return;
  }
  QMenu popup(this);
  for (const MenuItem& item : menu->Items()) {
    if (item.separator) {
      popup.addSeparator();
    } else {
      popup.addAction(QString::fromStdString(item.text))->setData(item.command);
    }
  }
  if (const QAction* chosen = popup.exec(where)) {
    events_.OnSystemMenuCommand(chosen->data().toInt());
  }
}

void TemplateDialog::SetBusy(bool busy) {
  if (busy == busy_) {
    return;
  }
  busy_ = busy;
  if (busy) {
    setCursor(Qt::WaitCursor);
    // On the application, so that input to any of the window's widgets is seen before the widget acts.
    QApplication::instance()->installEventFilter(this);
  } else {
    QApplication::instance()->removeEventFilter(this);
    unsetCursor();
  }
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Wheel: {
      const auto* widget = qobject_cast<const QWidget*>(watched);
      return widget != nullptr && widget->window() == this;
    }
    default:
      return false;
  }
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    events_.OnEnterKey();
  } else if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
    events_.OnEscapeKey();
  } else if (event->matches(QKeySequence::HelpContents)) {
    events_.OnShortcut(Shortcut::Help);
  } else if (event->matches(QKeySequence::SelectAll)) {
    events_.OnShortcut(Shortcut::SelectAll);
  } else if (event->matches(QKeySequence::Copy)) {
    events_.OnShortcut(Shortcut::Copy);
  } else if ((modifiers == Qt::ShiftModifier && key == Qt::Key_F10) ||
             (modifiers == Qt::NoModifier && key == Qt::Key_Menu)) {
    const QWidget* anchor = focusWidget() != nullptr ? focusWidget() : this;
    ShowWindowMenu(anchor->mapToGlobal(anchor->rect().center()));
  } else {
    // Not QDialog's: it would end the dialog on its own terms.
    QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
  }
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
  // The dialog decides whether it ends; it calls back through EndModal when it does.
  event->ignore();
  if (!busy_) {
    events_.OnCloseBox();
  }
}

void TemplateDialog::contextMenuEvent(QContextMenuEvent* event) {
  ShowWindowMenu(event->globalPos());
}

}  // namespace tolvarine::ui
