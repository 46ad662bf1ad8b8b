#include "ui/qt/qt_dialog_window.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <charconv>

#include "ui/access_keys.h"
#include "ui/accessible_name.h"
#include "ui/qt/dialog_accessibility.h"
#include "ui/qt/dialog_font.h"
#include "ui/qt/dialog_list_widget.h"
#include "ui/qt/icon_resource.h"
#include "ui/qt/list_line_delegate.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/screen_fit.h"

namespace tolvarine::ui {
namespace {

constexpr int kIconSize = 32;

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

int IconIdOf(const std::string& text) {
  int id = 0;
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

// A drop-down shows screen readers its edit field and its opened list as objects of their own: all carry the
// name.
void NameForScreenReaders(QWidget& widget, const QString& name) {
  widget.setAccessibleName(name);
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    combo->view()->setAccessibleName(name);
    if (combo->lineEdit() != nullptr) {
      combo->lineEdit()->setAccessibleName(name);
    }
  }
}

}  // namespace

QtDialogWindow::QtDialogWindow(QtDialogHost& host, const DialogTemplate& dialog_template,
                               DialogEvents& events, QWidget* owner)
    : host_(host),
      template_(dialog_template),
      events_(events),
      dialog_(std::make_unique<TemplateDialog>(events, owner)) {
  const QFont font = DialogFont(dialog_template);
  dialog_->setFont(font);
  base_ = BaseUnitsOf(font);

  const DialogStyle& style = dialog_template.style;
  Qt::WindowFlags flags =
      (style.app_window ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.system_menu) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (style.minimize_box) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  dialog_->setWindowFlags(flags);
  dialog_->setWindowTitle(ToQt(dialog_template.caption));
  InstallDialogAccessibility();
  surface_ = &FitToScreen(*dialog_, QSize(DialogUnitsToPixelsX(dialog_template.width, base_),
                                          DialogUnitsToPixelsY(dialog_template.height, base_)));
  BuildControls();
}

QtDialogWindow::~QtDialogWindow() {
  // The widgets go first: their signal handlers look controls up in the table.
  dialog_.reset();
}

QWidget* QtDialogWindow::ControlWidget(int id) const {
  const Control* control = Find(id);
  return control != nullptr ? control->view.widget : nullptr;
}

void QtDialogWindow::BuildControls() {
  ReserveControls(template_.controls.size());
  for (const ControlTemplate& definition : template_.controls) {
    QWidget* widget = MakeWidget(definition);
    PixelRect rect = MapDialogRect(definition.rect, base_);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // The template gives the height of the opened list; closed, a drop-down is one line high.
      const int dropped_height = rect.height;
      rect.height = combo->sizeHint().height();
      const int line_height = QFontMetrics(dialog_->font()).height();
      combo->setMaxVisibleItems(std::max(1, (dropped_height - rect.height) / line_height));
    } else if (definition.kind == ControlKind::Icon) {
      rect.width = kIconSize;
      rect.height = kIconSize;
    }
    widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    if (!TakesFocus(definition.kind)) {
      widget->setFocusPolicy(Qt::NoFocus);
    } else {
      widget->setFocusPolicy(definition.style.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (!ShowsOwnText(definition.kind)) {
      // Screen readers read the others' own text, and follow it when it changes.
      NameForScreenReaders(*widget, ToQt(AccessibleName(template_, definition)));
    }
    widget->setEnabled(!definition.style.disabled);
    widget->setVisible(!definition.style.hidden);
    AddControl(definition, {.widget = widget, .text = definition.text});
  }
  LinkLabels();
}

void QtDialogWindow::LinkLabels() {
  for (const Control& control : Controls()) {
    const ControlTemplate* label = NamingLabel(template_, *control.definition);
    if (label == nullptr) {
      continue;
    }
    const auto named_by = std::ranges::find(Controls(), label, &Control::definition);
    auto* label_widget = qobject_cast<QLabel*>(named_by->view.widget);
    // A label's buddy is also what its access key focuses: one with an '&' in its shown text would grab a
    // key it never showed.
    if (label_widget != nullptr && !label_widget->text().contains(u'&')) {
      label_widget->setBuddy(control.view.widget);
    }
  }
}

QWidget* QtDialogWindow::MakeWidget(const ControlTemplate& definition) {
  const int id = definition.id;
  QWidget* parent = surface_;
  const auto notify = [this, id](Notification notification) { events_.OnControlEvent(id, notification); };
  switch (definition.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new QPushButton(ToQt(definition.text), parent);
      // Enter is the dialog's business; a default button only looks the part.
      button->setAutoDefault(false);
      button->setDefault(definition.kind == ControlKind::DefaultPushButton);
      QObject::connect(button, &QPushButton::clicked, parent, [notify] { notify(Notification::Clicked); });
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(ToQt(definition.text), parent);
      QObject::connect(box, &QCheckBox::clicked, parent, [notify] { notify(Notification::Clicked); });
      return box;
    }
    case ControlKind::DropDownList:
    case ControlKind::DropDown: {
      auto* combo = new DialogComboBox(parent);
      if (definition.kind == ControlKind::DropDown) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, parent,
                         [this, id] { Find(id)->view.typed = true; });
      }
      QObject::connect(combo, &QComboBox::activated, parent, [this, id, notify] {
        Find(id)->view.typed = false;
        notify(Notification::SelectionChanged);
      });
      return combo;
    }
    case ControlKind::ListBox: {
      auto* list = new DialogListWidget(parent);
      list->setSelectionMode(definition.style.no_selection ? QAbstractItemView::NoSelection
                                                           : QAbstractItemView::SingleSelection);
      list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
      // A line wider than the list is scrolled to sideways and never cut short; the rows stay of one size.
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      list->setTextElideMode(Qt::ElideNone);
      list->setUniformItemSizes(true);
      list->setItemDelegate(new ListLineDelegate(list));
      if (!definition.style.no_selection) {
        QObject::connect(list, &QListWidget::itemClicked, parent,
                         [notify] { notify(Notification::SelectionChanged); });
      }
      return list;
    }
    case ControlKind::StaticText: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setText(ToQt(definition.style.no_prefix ? definition.text : StripAccessKeys(definition.text)));
      return label;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(parent);
      label->setPixmap(IconResource(IconIdOf(definition.text)).pixmap(kIconSize, kIconSize));
      return label;
    }
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      bar->setRange(0, 0);
      return bar;
    }
  }
  return new QWidget(parent);
}

int QtDialogWindow::RunModal() {
  if (ended_) {
    return result_;
  }
  host_.open_.Push(dialog_.get());
  if (host_.open_hook_) {
    QTimer::singleShot(0, dialog_.get(), [this] { host_.open_hook_(*this); });
  }
  dialog_->exec();
  host_.open_.Pop(dialog_.get());
  return ended_ ? result_ : -1;
}

void QtDialogWindow::EndModal(int result) {
  ended_ = true;
  result_ = result;
  dialog_->done(result);
}

void QtDialogWindow::SetCaption(const std::string& caption) {
  dialog_->setWindowTitle(ToQt(caption));
}

std::string QtDialogWindow::Caption() const {
  return dialog_->windowTitle().toStdString();
}

void QtDialogWindow::SetIcon(int icon_id) {
  dialog_->setWindowIcon(IconResource(icon_id));
}

void QtDialogWindow::Minimize() {
  dialog_->showMinimized();
}

void QtDialogWindow::WriteText(Control& control, const std::string& text) {
  control.view.text = text;
  if (auto* button = qobject_cast<QAbstractButton*>(control.view.widget)) {
    button->setText(ToQt(text));
  } else if (auto* label = qobject_cast<QLabel*>(control.view.widget)) {
    label->setText(ToQt(control.definition->style.no_prefix ? text : StripAccessKeys(text)));
  } else if (auto* combo = qobject_cast<QComboBox*>(control.view.widget)) {
    combo->setEditText(ToQt(text));
  }
}

std::string QtDialogWindow::ReadText(const Control& control) const {
  if (const auto* button = qobject_cast<const QAbstractButton*>(control.view.widget)) {
    return button->text().toStdString();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(control.view.widget)) {
    return combo->currentText().toStdString();
  }
  return control.view.text;
}

void QtDialogWindow::WriteCheck(Control& control, bool checked) {
  static_cast<QCheckBox*>(control.view.widget)->setChecked(checked);
}

bool QtDialogWindow::ReadCheck(const Control& control) const {
  return static_cast<const QCheckBox*>(control.view.widget)->isChecked();
}

void QtDialogWindow::WriteEnabled(Control& control, bool enabled) {
  control.view.widget->setEnabled(enabled);
}

bool QtDialogWindow::ReadEnabled(const Control& control) const {
  return control.view.widget->isEnabled();
}

void QtDialogWindow::WriteVisible(Control& control, bool visible) {
  const bool was_visible = !control.view.widget->isHidden();
  control.view.widget->setVisible(visible);
  if (visible != was_visible) {
    AnnounceShownOrHidden(*control.view.widget, visible);
  }
  if (visible && control.definition->kind == ControlKind::ProgressBar) {
    RevealProgress();
  }
}

bool QtDialogWindow::ProgressShows() const {
  return std::ranges::any_of(Controls(), [](const Control& c) {
    return c.definition->kind == ControlKind::ProgressBar && !c.view.widget->isHidden();
  });
}

void QtDialogWindow::RevealProgress() {
  auto* scroller = qobject_cast<QScrollArea*>(
      surface_->parentWidget() != nullptr ? surface_->parentWidget()->parentWidget() : nullptr);
  if (scroller == nullptr) {
    return;  // the window fits its screen
  }
  // The progress bars that show and the newest line of each list, in the surface's pixels: what the user
  // watches while a long command runs.
  QRect area;
  for (const Control& control : Controls()) {
    QWidget* widget = control.view.widget;
    if (control.definition->kind == ControlKind::ProgressBar && !widget->isHidden()) {
      area |= widget->geometry();
    } else if (auto* lines = qobject_cast<QListWidget*>(widget); lines != nullptr && lines->count() > 0) {
      lines->doItemsLayout();  // the rows as they stand now, not at the next paint
      const QRect row = lines->visualItemRect(lines->item(lines->count() - 1)) & lines->viewport()->rect();
      if (!row.isEmpty()) {
        area |= QRect(lines->viewport()->mapTo(surface_, row.topLeft()), row.size());
      }
    }
  }
  if (area.isEmpty()) {
    return;
  }
  // The least scrolling that shows the area; the bottom of an area taller than the window, where the bar is.
  QScrollBar& bar = *scroller->verticalScrollBar();
  const int page = scroller->viewport()->height();
  const int top = area.top();
  const int bottom = area.top() + area.height();
  if (bottom > bar.value() + page || area.height() > page) {
    bar.setValue(bottom - page);
  } else if (top < bar.value()) {
    bar.setValue(top);
  }
}

bool QtDialogWindow::ReadVisible(const Control& control) const {
  // The control's own flag: the dialog is still hidden while it is set up.
  return !control.view.widget->isHidden();
}

void QtDialogWindow::GiveFocus(Control& control) {
  control.view.widget->setFocus(Qt::OtherFocusReason);
}

int QtDialogWindow::Focus() const {
  for (const QWidget* widget = dialog_->focusWidget(); widget != nullptr && widget != dialog_.get();
       widget = widget->parentWidget()) {
    for (const Control& control : Controls()) {
      if (control.view.widget == widget) {
        return control.definition->id;
      }
    }
  }
  return kNoControl;
}

bool QtDialogWindow::InsertLine(Control& list, int position, const std::string& text) {
  if (auto* lines = qobject_cast<QListWidget*>(list.view.widget)) {
    const QString line = ToQt(text);
    if (auto* rows = dynamic_cast<ListLineDelegate*>(lines->itemDelegate())) {
      rows->Fit(line, lines->font());
    }
    lines->insertItem(position, line);
    if (ProgressShows()) {
      RevealProgress();
    }
    return true;
  }
  auto* combo = static_cast<QComboBox*>(list.view.widget);
  const bool had_selection = combo->currentIndex() >= 0;
  const QString edit_text = combo->currentText();
  const QSignalBlocker quiet(combo);
  combo->insertItem(position, ToQt(text));
  if (!had_selection) {
    // Qt selects the first line put into an empty drop-down; a list stays without selection until told.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) {
      combo->setEditText(edit_text);
    }
  }
  return true;
}

int QtDialogWindow::LineCount(const Control& list) const {
  if (const auto* lines = qobject_cast<const QListWidget*>(list.view.widget)) {
    return lines->count();
  }
  return static_cast<const QComboBox*>(list.view.widget)->count();
}

std::string QtDialogWindow::LineText(const Control& list, int index) const {
  if (const auto* lines = qobject_cast<const QListWidget*>(list.view.widget)) {
    return lines->item(index)->text().toStdString();
  }
  return static_cast<const QComboBox*>(list.view.widget)->itemText(index).toStdString();
}

void QtDialogWindow::WriteSelection(Control& list, int index) {
  if (auto* lines = qobject_cast<QListWidget*>(list.view.widget)) {
    lines->setCurrentRow(index);
    if (index < 0) {
      lines->clearSelection();
    }
    return;
  }
  auto* combo = static_cast<QComboBox*>(list.view.widget);
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(index);
  list.view.typed = false;
}

int QtDialogWindow::ReadSelection(const Control& list) const {
  if (const auto* lines = qobject_cast<const QListWidget*>(list.view.widget)) {
    const QList<QListWidgetItem*> selected = lines->selectedItems();
    return selected.isEmpty() ? -1 : lines->row(selected.front());
  }
  return list.view.typed ? -1 : static_cast<const QComboBox*>(list.view.widget)->currentIndex();
}

void QtDialogWindow::MarkAllLines(Control& list) {
  auto* lines = static_cast<QListWidget*>(list.view.widget);
  // The user still cannot select: the list only allows it for as long as this takes.
  lines->setSelectionMode(QAbstractItemView::MultiSelection);
  lines->selectAll();
  lines->setSelectionMode(QAbstractItemView::NoSelection);
}

bool QtDialogWindow::ScrollTo(Control& list, int index) {
  auto* lines = static_cast<QListWidget*>(list.view.widget);
  lines->scrollToItem(lines->item(index), QAbstractItemView::PositionAtTop);
  return true;
}

int QtDialogWindow::ReadTopIndex(const Control& list) const {
  return static_cast<const QListWidget*>(list.view.widget)->verticalScrollBar()->value();
}

void QtDialogWindow::Repaint(Control& control) {
  control.view.widget->repaint();
}

void QtDialogWindow::ShowProgress(Control& bar, ProgressSteps steps) {
  auto* progress = static_cast<QProgressBar*>(bar.view.widget);
  progress->setRange(0, steps.total);
  progress->setValue(steps.done);
}

void QtDialogWindow::SetBusy(bool busy) {
  dialog_->SetBusy(busy);
}

}  // namespace tolvarine::ui
