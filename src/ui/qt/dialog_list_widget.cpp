#include "ui/qt/dialog_list_widget.h"

#include <QKeyEvent>

namespace tolvarine::ui {

void DialogListWidget::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)) {
    event->ignore();  // on to the dialog
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace tolvarine::ui
