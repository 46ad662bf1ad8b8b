#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace tolvarine::ui {

// Sizes a dialog's window for its screen and answers what its controls go on. A dialog that fits the
// screen's work area, with room for the window manager's frame, keeps its size and takes the controls itself.
// A larger one (large text, a small screen) is capped to the work area and scrolls: its controls lie on a
// surface of the dialog's full size inside a scroll area. It opens at its top, wherever the focus starts;
// a control the focus moves to later is brought into view, so every control can still be reached with the
// mouse as with the keyboard.
QWidget& FitToScreen(QDialog& dialog, QSize size);

}  // namespace tolvarine::ui
