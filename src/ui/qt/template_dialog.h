#pragma once

#include <QDialog>

#include "ui/dialog_window.h"

class QPoint;

namespace tolvarine::ui {

// The Qt window of a dialog: hands Enter, Escape, the close box and the window menu to the dialog instead of
// acting on them itself, so a dialog behaves the same on every host.
class TemplateDialog final : public QDialog {
  Q_OBJECT

 public:
  TemplateDialog(DialogEvents& events, QWidget* parent);

  // The window menu at a point on the screen; the window manager's own menu cannot take the dialog's entries.
  void ShowWindowMenu(const QPoint& where);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  DialogEvents& events_;
};

}  // namespace tolvarine::ui
