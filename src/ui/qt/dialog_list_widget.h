#pragma once

#include <QListWidget>

namespace tolvarine::ui {

// A list box of a dialog: leaves select-all and copy to the dialog, which knows what they take, instead of
// copying the line that has the focus as Qt's lists do. A class of its own to screen readers too
// (dialog_accessibility.h).
class DialogListWidget final : public QListWidget {
  Q_OBJECT

 public:
  using QListWidget::QListWidget;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tolvarine::ui
