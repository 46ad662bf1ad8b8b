#pragma once

#include <QComboBox>
#include <QWidget>

namespace tolvarine::ui {

// A dialog's drop-down, a class of its own so that screen readers get this host's interface for it: Qt's own
// names a drop-down on Linux by the line it shows ("2", "With timeout") and leaves its label to a relation,
// so a screen reader announces a value without saying what it is the value of.
class DialogComboBox final : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
};

// The surface a dialog's controls lie on when the dialog scrolls inside a window smaller than itself.
class DialogSurface final : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

// Gives screen readers this host's interfaces of the dialogs' windows, surfaces, drop-downs and lists: a
// window or surface offers only the controls it shows (a hidden control is no control to its user), a
// drop-down is called by its label's text, with its value beside it, and a list is linked to its label as a
// drop-down is. Once per process; later calls do nothing.
void InstallDialogAccessibility();

// Tells screen readers that a control came or went with its window: they read the window's controls once
// and follow the changes.
void AnnounceShownOrHidden(QWidget& control, bool shown);

}  // namespace tolvarine::ui
