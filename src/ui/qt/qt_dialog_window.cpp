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
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <charconv>

#include "ui/access_keys.h"
#include "ui/accessible_name.h"
#include "ui/list_order.h"
#include "ui/qt/dialog_font.h"
#include "ui/qt/dialog_list_widget.h"
#include "ui/qt/icon_resource.h"
#include "ui/qt/list_line_delegate.h"
#include "ui/qt/qt_dialog_host.h"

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

std::vector<std::string> LinesOf(const QListWidget& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) {
    lines.push_back(list.item(i)->text().toStdString());
  }
  return lines;
}

std::vector<std::string> LinesOf(const QComboBox& combo) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(combo.count()));
  for (int i = 0; i < combo.count(); ++i) {
    lines.push_back(combo.itemText(i).toStdString());
  }
  return lines;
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
  dialog_->setFixedSize(DialogUnitsToPixelsX(dialog_template.width, base_),
                        DialogUnitsToPixelsY(dialog_template.height, base_));
  BuildControls();
}

QtDialogWindow::~QtDialogWindow() {
  // The widgets go first: their signal handlers look controls up in the table.
  dialog_.reset();
}

QWidget* QtDialogWindow::ControlWidget(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr ? control->widget : nullptr;
}

void QtDialogWindow::BuildControls() {
  controls_.reserve(template_.controls.size());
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
    controls_.push_back({.definition = &definition, .widget = widget, .text = definition.text});
  }
}

QWidget* QtDialogWindow::MakeWidget(const ControlTemplate& definition) {
  const int id = definition.id;
  QDialog* parent = dialog_.get();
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
      auto* combo = new QComboBox(parent);
      if (definition.kind == ControlKind::DropDown) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, parent,
                         [this, id] { Find(id)->typed = true; });
      }
      QObject::connect(combo, &QComboBox::activated, parent, [this, id, notify] {
        Find(id)->typed = false;
        notify(Notification::SelectionChanged);
      });
      return combo;
    }
    case ControlKind::ListBox: {
      auto* list = new DialogListWidget(parent);
      list->setSelectionMode(definition.style.no_selection ? QAbstractItemView::NoSelection
                                                           : QAbstractItemView::SingleSelection);
      list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
  host_.open_.push_back(dialog_.get());
  if (host_.open_hook_) {
    QTimer::singleShot(0, dialog_.get(), [this] { host_.open_hook_(*this); });
  }
  dialog_->exec();
  std::erase(host_.open_, dialog_.get());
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

void QtDialogWindow::SetText(int id, const std::string& text) {
  ControlView* control = Find(id);
  if (control == nullptr) {
    return;
  }
  control->text = text;
  if (auto* button = qobject_cast<QAbstractButton*>(control->widget)) {
    button->setText(ToQt(text));
  } else if (auto* label = qobject_cast<QLabel*>(control->widget);
             label != nullptr && control->definition->kind == ControlKind::StaticText) {
    label->setText(ToQt(control->definition->style.no_prefix ? text : StripAccessKeys(text)));
  } else if (auto* combo = qobject_cast<QComboBox*>(control->widget);
             combo != nullptr && combo->isEditable()) {
    combo->setEditText(ToQt(text));
  }
}

std::string QtDialogWindow::Text(int id) const {
  const ControlView* control = Find(id);
  if (control == nullptr) {
    return {};
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(control->widget)) {
    return button->text().toStdString();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(control->widget)) {
    return combo->currentText().toStdString();
  }
  return IsList(control->definition->kind) ? std::string() : control->text;
}

void QtDialogWindow::SetCheck(int id, int state) {
  const ControlView* control = Find(id);
  if (auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->widget) : nullptr) {
    box->setChecked(state != 0);
  }
}

int QtDialogWindow::Check(int id) const {
  const ControlView* control = Find(id);
  const auto* box = control != nullptr ? qobject_cast<const QCheckBox*>(control->widget) : nullptr;
  return box != nullptr && box->isChecked() ? 1 : 0;
}

void QtDialogWindow::Enable(int id, bool enable) {
  if (const ControlView* control = Find(id)) {
    control->widget->setEnabled(enable);
  }
}

bool QtDialogWindow::IsEnabled(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr && control->widget->isEnabled();
}

void QtDialogWindow::Show(int id, bool show) {
  if (const ControlView* control = Find(id)) {
    control->widget->setVisible(show);
  }
}

bool QtDialogWindow::IsVisible(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr && !control->widget->isHidden();
}

void QtDialogWindow::SetFocus(int id) {
  if (const ControlView* control = Find(id)) {
    control->widget->setFocus(Qt::OtherFocusReason);
  }
}

int QtDialogWindow::Focus() const {
  for (const QWidget* widget = dialog_->focusWidget(); widget != nullptr && widget != dialog_.get();
       widget = widget->parentWidget()) {
    for (const ControlView& control : controls_) {
      if (control.widget == widget) {
        return control.definition->id;
      }
    }
  }
  return kNoControl;
}

int QtDialogWindow::AddString(int id, const std::string& text) {
  const ControlView* control = Find(id);
  if (control == nullptr) {
    return -1;
  }
  const bool sorted = control->definition->style.sorted;
  if (auto* list = qobject_cast<QListWidget*>(control->widget)) {
    const int position = sorted ? InsertPosition(LinesOf(*list), text, true) : list->count();
    list->insertItem(position, ToQt(text));
    return position;
  }
  if (auto* combo = qobject_cast<QComboBox*>(control->widget)) {
    const int position = sorted ? InsertPosition(LinesOf(*combo), text, true) : combo->count();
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
    return position;
  }
  return -1;
}

int QtDialogWindow::Count(int id) const {
  const ControlView* control = Find(id);
  if (control == nullptr) {
    return -1;
  }
  if (const auto* list = qobject_cast<const QListWidget*>(control->widget)) {
    return list->count();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(control->widget)) {
    return combo->count();
  }
  return -1;
}

std::string QtDialogWindow::ItemText(int id, int index) const {
  const ControlView* control = Find(id);
  if (control == nullptr || index < 0 || index >= Count(id)) {
    return {};
  }
  if (const auto* list = qobject_cast<const QListWidget*>(control->widget)) {
    return list->item(index)->text().toStdString();
  }
  return qobject_cast<const QComboBox*>(control->widget)->itemText(index).toStdString();
}

int QtDialogWindow::SetCurSel(int id, int index) {
  ControlView* control = Find(id);
  if (control == nullptr || !IsList(control->definition->kind) || control->definition->style.no_selection) {
    return -1;
  }
  const int selection = index >= 0 && index < Count(id) ? index : -1;
  if (auto* list = qobject_cast<QListWidget*>(control->widget)) {
    list->setCurrentRow(selection);
    if (selection < 0) {
      list->clearSelection();
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(control->widget)) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(selection);
    control->typed = false;
  }
  return selection;
}

int QtDialogWindow::CurSel(int id) const {
  const ControlView* control = Find(id);
  if (control == nullptr || control->definition->style.no_selection) {
    return -1;
  }
  if (const auto* list = qobject_cast<const QListWidget*>(control->widget)) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(control->widget)) {
    return control->typed ? -1 : combo->currentIndex();
  }
  return -1;
}

void QtDialogWindow::SelectAllLines(int id) {
  const ControlView* control = Find(id);
  auto* list = control != nullptr ? qobject_cast<QListWidget*>(control->widget) : nullptr;
  if (list == nullptr || !control->definition->style.no_selection) {
    return;
  }
  // The user still cannot select: the list only allows it for as long as this takes.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  list->selectAll();
  list->setSelectionMode(QAbstractItemView::NoSelection);
}

bool QtDialogWindow::SetTopIndex(int id, int index) {
  const ControlView* control = Find(id);
  auto* list = control != nullptr ? qobject_cast<QListWidget*>(control->widget) : nullptr;
  if (list == nullptr || index < 0 || index >= list->count()) {
    return false;
  }
  list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
  return true;
}

int QtDialogWindow::TopIndex(int id) const {
  const ControlView* control = Find(id);
  const auto* list = control != nullptr ? qobject_cast<const QListWidget*>(control->widget) : nullptr;
  return list != nullptr ? list->verticalScrollBar()->value() : -1;
}

void QtDialogWindow::RepaintNow(int id) {
  if (const ControlView* control = Find(id)) {
    control->widget->repaint();
  }
}

void QtDialogWindow::SetProgress(int id, int done, int total) {
  const ControlView* control = Find(id);
  if (auto* bar = control != nullptr ? qobject_cast<QProgressBar*>(control->widget) : nullptr) {
    bar->setRange(0, std::max(total, 0));
    bar->setValue(std::clamp(done, 0, std::max(total, 0)));
  }
}

void QtDialogWindow::SetBusy(bool busy) {
  dialog_->SetBusy(busy);
}

const QtDialogWindow::ControlView* QtDialogWindow::Find(int id) const {
  const auto control =
      std::ranges::find_if(controls_, [id](const ControlView& c) { return c.definition->id == id; });
  return control != controls_.end() ? &*control : nullptr;
}

QtDialogWindow::ControlView* QtDialogWindow::Find(int id) {
  const auto control =
      std::ranges::find_if(controls_, [id](const ControlView& c) { return c.definition->id == id; });
  return control != controls_.end() ? &*control : nullptr;
}

}  // namespace tolvarine::ui
