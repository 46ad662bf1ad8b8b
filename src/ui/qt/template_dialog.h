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

  // Busy: the wait cursor over the window, and the user's clicks, keys and close box dropped, while the
  // window goes on painting and moving.
  void SetBusy(bool busy);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  DialogEvents& events_;
  bool busy_ = false;
};

}  // namespace tolvarine::ui
