#include "ui/qt/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

#include "ui/qt/dialog_accessibility.h"

namespace tolvarine::ui {
namespace {

// Scrolls a control that takes the focus into view, unless the focus came with the window's showing or its
// activation: a window opens at its top, where its first controls are, wherever its focus starts, and one
// the user comes back to stays where the user left it.
class FocusFollower final : public QObject {
 public:
  explicit FocusFollower(QScrollArea& scroller) : QObject(&scroller), scroller_(scroller) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
      auto* widget = qobject_cast<QWidget*>(watched);
      // The focus a window is shown with comes before it is active.
      if (widget != nullptr && widget->isActiveWindow() && scroller_.widget()->isAncestorOf(widget)) {
        scroller_.ensureWidgetVisible(widget);
      }
    }
    return false;
  }

 private:
  QScrollArea& scroller_;
};

// The window manager's frame is known only once the window is shown: room for a title bar and borders as
// the style draws them.
QSize FrameAllowance(const QWidget& dialog) {
  const QStyle* style = dialog.style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &dialog);
  const int title_bar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
  return {2 * border, title_bar + 2 * border};
}

}  // namespace

QWidget& FitToScreen(QDialog& dialog, QSize size) {
  const QScreen* screen = dialog.screen();
  const QSize room = screen != nullptr ? screen->availableGeometry().size() - FrameAllowance(dialog) : size;
  if (size.width() <= room.width() && size.height() <= room.height()) {
    dialog.setFixedSize(size);
    return dialog;
  }
  auto* scroller = new QScrollArea(&dialog);
  // Not a stop of its own in the tab order: the controls on it keep theirs.
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setFrameShape(QFrame::NoFrame);
  auto* surface = new DialogSurface;
  surface->setFixedSize(size);
  scroller->setWidget(surface);
  const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
  const bool scrolls_down = size.height() > room.height();
  const bool scrolls_across = size.width() + (scrolls_down ? bar : 0) > room.width();
  const QSize window(std::min(size.width() + (scrolls_down ? bar : 0), room.width()),
                     std::min(size.height() + (scrolls_across ? bar : 0), room.height()));
  dialog.setFixedSize(window);
  scroller->setGeometry(0, 0, window.width(), window.height());
  qApp->installEventFilter(new FocusFollower(*scroller));
  return *surface;
}

}  // namespace tolvarine::ui
