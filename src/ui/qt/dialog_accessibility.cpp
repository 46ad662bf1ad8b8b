#include "ui/qt/dialog_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QStringList>

#include "ui/qt/dialog_list_widget.h"
#include "ui/qt/template_dialog.h"

namespace tolvarine::ui {
namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

QList<QWidget*> ShownControls(const QWidget& window) {
  QList<QWidget*> shown;
  for (QObject* child : window.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isWindow() && !widget->isHidden()) {
      shown.append(widget);
    }
  }
  return shown;
}

// A window or surface whose children are the controls it shows.
class ShownControlsAccessible final : public QAccessibleWidget {
 public:
  ShownControlsAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

  [[nodiscard]] int childCount() const override { return static_cast<int>(ShownControls(*widget()).size()); }

  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = ShownControls(*widget());
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
  }

  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) {
      return -1;
    }
    return static_cast<int>(ShownControls(*widget()).indexOf(qobject_cast<QWidget*>(child->object())));
  }
};

// A drop-down named by its label (its accessible name, else its buddy label), its shown line as its value;
// its children are its opened list and, when it has one, its edit field.
class LabelledComboBoxAccessible final : public QAccessibleWidget {
 public:
  explicit LabelledComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return Combo().isEditable() ? Combo().lineEdit()->text() : Combo().currentText();
    }
    return QAccessibleWidget::text(kind);
  }

  [[nodiscard]] int childCount() const override { return Combo().isEditable() ? 2 : 1; }

  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    if (index == 0) {
      return QAccessible::queryAccessibleInterface(Combo().view());
    }
    if (index == 1 && Combo().isEditable()) {
      return QAccessible::queryAccessibleInterface(Combo().lineEdit());
    }
    return nullptr;
  }

  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) {
      return -1;
    }
    if (child->object() == Combo().view()) {
      return 0;
    }
    return Combo().isEditable() && child->object() == Combo().lineEdit() ? 1 : -1;
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo().view()->isVisible();
    state.editable = Combo().isEditable();
    return state;
  }

  [[nodiscard]] QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action_name) override {
    if (action_name != showMenuAction() && action_name != pressAction()) {
      QAccessibleWidget::doAction(action_name);
    } else if (Combo().view()->isVisible()) {
      Combo().hidePopup();
    } else {
      Combo().showPopup();
    }
  }

  [[nodiscard]] QStringList keyBindingsForAction(const QString& /*action_name*/) const override { return {}; }

 private:
  [[nodiscard]] QComboBox& Combo() const { return *static_cast<QComboBox*>(widget()); }
};

// A list as Qt's own interface shows it, with the labelled-by relation that interface leaves out: Qt links
// only its simpler widgets to their buddy labels. Qt's interface is made by Qt's factory (this factory stands
// aside while it is asked for) and stays in Qt's cache, which owns it.
class LabelledListAccessible final : public QAccessibleInterface {
 public:
  LabelledListAccessible(QAccessibleInterface& list, QWidget& widget) : list_(list), widget_(widget) {}

  [[nodiscard]] bool isValid() const override { return list_.isValid(); }
  [[nodiscard]] QObject* object() const override { return list_.object(); }
  [[nodiscard]] QWindow* window() const override { return list_.window(); }

  [[nodiscard]] Relations relations(QAccessible::Relation match) const override {
    Relations found = list_.relations(match);
    if ((match & QAccessible::Label) != 0 && widget_.parentWidget() != nullptr) {
      for (QObject* sibling : widget_.parentWidget()->children()) {
        auto* label = qobject_cast<QLabel*>(sibling);
        if (label != nullptr && label->buddy() == &widget_) {
          found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        }
      }
    }
    return found;
  }

  [[nodiscard]] QAccessibleInterface* focusChild() const override { return list_.focusChild(); }
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override { return list_.childAt(x, y); }
  [[nodiscard]] QAccessibleInterface* parent() const override { return list_.parent(); }
  [[nodiscard]] QAccessibleInterface* child(int index) const override { return list_.child(index); }
  [[nodiscard]] int childCount() const override { return list_.childCount(); }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    return list_.indexOfChild(child);
  }
  [[nodiscard]] QString text(QAccessible::Text kind) const override { return list_.text(kind); }
  void setText(QAccessible::Text kind, const QString& text) override { list_.setText(kind, text); }
  [[nodiscard]] QRect rect() const override { return list_.rect(); }
  [[nodiscard]] QAccessible::Role role() const override { return list_.role(); }
  [[nodiscard]] QAccessible::State state() const override { return list_.state(); }
  [[nodiscard]] QColor foregroundColor() const override { return list_.foregroundColor(); }
  [[nodiscard]] QColor backgroundColor() const override { return list_.backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override { return list_.interface_cast(type); }

 private:
  QAccessibleInterface& list_;
  QWidget& widget_;
};

QAccessibleInterface* LabelledList(DialogListWidget& list) {
  // True while Qt is asked for the list's own interface, which asks this factory first again. Interfaces
  // are made on the user-interface thread only.
  static bool asking_qt = false;
  if (asking_qt) {
    return nullptr;
  }
  asking_qt = true;
  QAccessibleInterface* own = QAccessible::queryAccessibleInterface(&list);
  asking_qt = false;
  return own != nullptr ? new LabelledListAccessible(*own, list) : nullptr;
}

QAccessibleInterface* DialogAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(TemplateDialog::staticMetaObject.className())) {
    return new ShownControlsAccessible(static_cast<QWidget*>(object), QAccessible::Dialog);
  }
  if (class_name == QLatin1String(DialogSurface::staticMetaObject.className())) {
    return new ShownControlsAccessible(static_cast<QWidget*>(object), QAccessible::Pane);
  }
  if (class_name == QLatin1String(DialogComboBox::staticMetaObject.className())) {
    return new LabelledComboBoxAccessible(static_cast<QComboBox*>(object));
  }
  if (class_name == QLatin1String(DialogListWidget::staticMetaObject.className())) {
    return LabelledList(*static_cast<DialogListWidget*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallDialogAccessibility() {
  static const bool kInstalled = [] {
    QAccessible::installFactory(&DialogAccessibleFactory);
    return true;
  }();
  static_cast<void>(kInstalled);
}

void AnnounceShownOrHidden(QWidget& control, bool shown) {
  QAccessibleEvent event(&control, shown ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tolvarine::ui
