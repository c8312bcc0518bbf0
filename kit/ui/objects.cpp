/*
 * Builds the Qt widgets that stand for a window's objects and maps each object's text, value and
 * flags onto its widget. Each constructor makes a widget, hands it to set_handle and connects Qt
 * signals to lambdas that look the object up again through object_of at signal time, then queue
 * events with put_for, post or post_command. Parents that hold entries mirror their children in
 * the widget through attach and detach, so widget row i stands for child i. flags_changed turns
 * not_selectable into a disabled widget and view_only into read-only text with a changed look.
 * Numbers are read and written in whole, decimal or time form, and ranges are written "low..high".
 */
#include "kit/ui/objects.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_source.h"
#include "kit/ui/layout.h"
#include "kit/ui/registry.h"
#include "kit/ui/spec_values.h"

namespace kit {

// The size is passed explicitly, so a view that is not null-terminated converts correctly.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A missing value gives 0. Base 0 lets Qt pick the base from the prefix: "0x1F" gives 31 and "010"
// gives 8. Text that is not a number gives 1 only when it is exactly "true" or "yes", untrimmed
// and in lower case. Anything else, such as "on" or "Yes", gives 0.
long file_value(const std::optional<std::string>& text) {
  if (!text) return 0;
  bool ok = false;
  const long v = QString::fromStdString(*text).trimmed().toLong(&ok, 0);
  if (ok) return v;
  return *text == "true" || *text == "yes" ? 1 : 0;
}

namespace {

// Only spaces are trimmed. Text that is empty after trimming, or that Qt cannot read as a double,
// gives nullopt.
std::optional<double> number_of(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  bool ok = false;
  const double v = q(text).toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

// "h:mm:ss", "m:ss" or plain seconds, with a minus in front for a negative
// time; more parts than three count as none.
long seconds_of(const QString& text) {
  QString t = text.trimmed();
  const bool negative = t.startsWith('-');
  if (negative) t.remove(0, 1);
  const QStringList parts = t.split(':');
  if (parts.size() > 3) return 0;
  double total = 0;
  // Each part is worth sixty times the next: "1:02:03" gives ((0·60+1)·60+2)·60+3 = 3723. "-1:30"
  // gives -90. A part that is not a number counts as 0, so "1:x" gives 60, and empty text gives 0.
  for (const QString& part : parts) total = total * 60 + part.toDouble();
  return to_long(negative ? -total : total);
}

// Every long has a text, the lowest one too: its magnitude is taken unsigned.
QString time_text(long seconds) {
  const bool negative = seconds < 0;
  const unsigned long magnitude =
      negative ? 0ul - static_cast<unsigned long>(seconds) : static_cast<unsigned long>(seconds);
  // 3723 gives "1:02:03" and 90 gives "1:30". 5 gives "0:05", and -90 gives "-1:30". Hours appear
  // only when nonzero, and minutes are padded only after an hour.
  const unsigned long h = magnitude / 3600, m = magnitude / 60 % 60, s = magnitude % 60;
  QString t = h ? QString("%1:%2:%3").arg(h).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'))
                : QString("%1:%2").arg(m).arg(s, 2, 10, QChar('0'));
  return negative ? "-" + t : t;
}

// Lists and texts would take any height a layout offers; without a geometry
// they get room for a few lines.
void fit_lines(QWidget* w, const ObjectSpec& spec, int lines) {
  // A geometry height of 1 or less falls back to `lines`. With a cell height of 20 and no
  // geometry, four lines give a minimum of 4·20/2+8 = 48 and a maximum of 80. A geometry of height
  // 2 gives a minimum of 2·20/2+8 = 28 and no maximum.
  const int height = (spec.geometry && spec.geometry->height > 1 ? spec.geometry->height : lines);
  w->setMinimumHeight(std::min(lines, height) * cell_height() / 2 + 8);
  if (!spec.geometry) w->setMaximumHeight(lines * cell_height());
}

// The object `T` a widget stands for, when it still does.
template <typename T>
T* owner_of(const QObject* handle) {
  // Null when the handle has no object or its object is of another class.
  return dynamic_cast<T*>(object_of(handle));
}

}  // namespace

// Bounds come back ordered, so "5..1" gives (1, 5). An empty side, as in "..3", gives nullopt.
// Only the first ".." splits, so in "1..2..3" the high text "2..3" is not a number and the whole
// range is nullopt.
std::optional<std::pair<double, double>> parse_range(std::string_view text) {
  const auto dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const auto low = number_of(text.substr(0, dots));
  const auto high = number_of(text.substr(dots + 2));
  if (!low || !high) return std::nullopt;
  return std::make_pair(std::min(*low, *high), std::max(*low, *high));
}

// Classes with no numeric form give nullopt, which typed_number passes on and step treats as
// nothing to step.
std::optional<NUMBER_FORM> number_form(int class_id) {
  switch (class_id) {
    case class_id::integer: return NUMBER_FORM::whole;
    case class_id::real:
    case class_id::big_number: return NUMBER_FORM::decimal;
    case class_id::time: return NUMBER_FORM::time;
    default: return std::nullopt;
  }
}

std::optional<double> typed_number(const WindowObject& object) {
  const std::optional<NUMBER_FORM> form = number_form(object.class_id());
  return form ? number_in_form(object.text(), *form) : std::nullopt;
}

Title::Title() : WindowObject(class_id::title, "title", "") {}

// Title has no widget of its own: it reads and writes the title of its parent window. Without a
// parent window the text is empty, and set_text does nothing.
std::string Title::text() const {
  WindowObject* p = parent();
  Window* w = p ? p->as_window() : nullptr;
  return w ? w->title() : std::string();
}

void Title::set_text(std::string_view text) {
  WindowObject* p = parent();
  if (Window* w = p ? p->as_window() : nullptr) w->set_title(text);
}

namespace {

// Whether another field over the same table row takes typing.
bool row_takes_typing(const QWidget* field) {
  // Any enabled sibling widget other than the field counts, unless it is a read-only line edit, so
  // an enabled label or button over the row counts too. The field must have a parent widget;
  // look_unchangeable calls this only when the field's grandparent is a table.
  for (const QObject* o : field->parentWidget()->children()) {
    const auto* other = qobject_cast<const QWidget*>(o);
    const auto* edit = qobject_cast<const QLineEdit*>(o);
    if (other && other != field && other->isEnabled() && !(edit && edit->isReadOnly())) return true;
  }
  return false;
}

// A field the user cannot change looks as a disabled one does, also while it
// still takes the keyboard (view-only), so that none of them looks editable.
// Over a table's current row it looks as the row's other cells do, and as
// that row does in the grid, chosen, where none of its cells takes typing.
void look_unchangeable(QWidget* field, bool unchangeable) {
  // Starting from the application palette every time means a call with `unchangeable` false puts
  // back the default look.
  QPalette look = QApplication::palette(field);
  // The field counts as over a table row when its grandparent is a QTableWidget, as with a widget
  // placed in a cell, whose parent is the table's viewport.
  const QWidget* holder = field->parentWidget() ? field->parentWidget()->parentWidget() : nullptr;
  const bool over_row = qobject_cast<const QTableWidget*>(holder) != nullptr;
  if (over_row && row_takes_typing(field)) unchangeable = false;
  // Over a row, the Active and Inactive colours take the row highlight of the same group.
  // Elsewhere they take the Disabled group's base and text colours.
  if (unchangeable)
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      look.setBrush(group, QPalette::Base, look.brush(over_row ? group : QPalette::Disabled,
                                                      over_row ? QPalette::Highlight : QPalette::Base));
      look.setBrush(group, QPalette::Text, look.brush(over_row ? group : QPalette::Disabled,
                                                      over_row ? QPalette::HighlightedText : QPalette::Text));
    }
  field->setPalette(look);
}

}  // namespace

Prompt::Prompt(const ObjectSpec& spec) : WindowObject(class_id::prompt, "prompt", spec.name) {
  // A value given in the spec wins over its text.
  set_handle(new QLabel(q(spec.value.value_or(spec.text))));
}

QLabel* Prompt::label() const { return qobject_cast<QLabel*>(handle()); }
std::string Prompt::text() const { return label() ? label()->text().toStdString() : std::string(); }
void Prompt::set_text(std::string_view text) {
  if (label()) label()->setText(q(text));
}
void Prompt::flags_changed() {
  // A prompt only reacts to not_selectable.
  if (QWidget* w = widget()) w->setEnabled(!(flags() & flag::not_selectable));
}

namespace {

// A button whose underlined letter clicks it at once. Qt shows the press for
// a moment first, and a key typed meanwhile would come before the click.
template <typename QT_BUTTON>
class MnemonicButton : public QT_BUTTON {
 public:
  using QT_BUTTON::QT_BUTTON;

 protected:
  // The shortcut is consumed even when the button is disabled. An ambiguous shortcut, such as two
  // buttons sharing a letter, is left to Qt's own handling.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
      if (this->isEnabled()) this->click();
      return true;
    }
    return QT_BUTTON::event(e);
  }
};

}  // namespace

Button::Button(const ObjectSpec& spec) : WindowObject(class_id::button, spec.class_name, spec.name) {
  QAbstractButton* b = nullptr;
  // The class name picks the Qt widget, and any name other than the two checkable ones gives a
  // push button.
  if (spec.class_name == "check_box")
    b = new MnemonicButton<QCheckBox>(q(spec.text));
  else if (spec.class_name == "radio_button")
    b = new MnemonicButton<QRadioButton>(q(spec.text));
  else
    b = new MnemonicButton<QPushButton>(q(spec.text));
  // Only check boxes and radio buttons are checkable, and any nonzero file value checks them, so
  // "yes" or "1" does.
  if (b->isCheckable()) b->setChecked(file_value(spec.value) != 0);
  // A window's Cancel throws its edits away: a click on it leaves the
  // keyboard where it is, so no field is left and judged on the way.
  if (spec.name == "BTN_CANCEL") b->setFocusPolicy(Qt::TabFocus);
  set_handle(b);
  // The lambda finds the object again on each click, so a click after the object is gone does
  // nothing. Checkable buttons and buttons without a command report a mouse release; the others
  // post their command.
  QObject::connect(b, &QAbstractButton::clicked, [b] {
    WindowObject* o = object_of(b);
    if (!o) return;
    if (b->isCheckable() || o->command == 0)
      put_for(o, event_code::mouse_release, raw_message::left_release);
    else
      post_command(o);
  });
}

bool Button::checkable() const {
  auto* b = qobject_cast<QAbstractButton*>(handle());
  return b && b->isCheckable();
}

std::string Button::text() const {
  auto* b = qobject_cast<QAbstractButton*>(handle());
  return b ? b->text().toStdString() : std::string();
}

void Button::set_text(std::string_view text) {
  if (auto* b = qobject_cast<QAbstractButton*>(handle())) b->setText(q(text));
}

// A checkable button's value is 1 when checked and 0 when not; a push button keeps the base value.
long Button::value() const { return checkable() ? (is_selected() ? 1 : 0) : WindowObject::value(); }

void Button::set_value(long value) {
  if (checkable())
    select(value != 0);
  else
    WindowObject::set_value(value);
}

void Button::flags_changed() {
  // Checkable buttons keep the base handling; a push button only follows not_selectable.
  if (checkable()) return WindowObject::flags_changed();
  if (QWidget* w = widget()) w->setEnabled(!(flags() & flag::not_selectable));
}

// A push button clicks itself when enabled and reports the key as used even when disabled, so the
// key goes no further. Checkable buttons, and buttons without a handle, take the base behaviour.
bool Button::enter() {
  auto* b = qobject_cast<QAbstractButton*>(handle());
  if (!b || checkable()) return WindowObject::enter();
  if (b->isEnabled()) b->click();
  return true;
}

bool Button::is_selected() const {
  // checkable() has already found the handle to be a QAbstractButton, which the static_cast relies
  // on.
  return checkable() && static_cast<QAbstractButton*>(handle())->isChecked();
}

void Button::select(bool on) {
  if (checkable()) static_cast<QAbstractButton*>(handle())->setChecked(on);
}

Group::Group(const ObjectSpec& spec) : WindowObject(class_id::group, "group", spec.name) {
  auto* box = new QGroupBox(q(spec.text));
  set_handle(box);
  // The spec's objects become this group's children, with their widgets placed inside the box.
  if (!spec.objects.empty()) build_children(spec.objects, *this, box);
}

std::string Group::text() const {
  auto* b = qobject_cast<QGroupBox*>(handle());
  return b ? b->title().toStdString() : std::string();
}

void Group::set_text(std::string_view text) {
  if (auto* b = qobject_cast<QGroupBox*>(handle())) b->setTitle(q(text));
}

void Group::flags_changed() {
  if (QWidget* w = widget()) w->setEnabled(!(flags() & flag::not_selectable));
}

void Group::choose(WindowObject* button) {
  // Only the group's own children can be chosen. The value is set before the button is made
  // current.
  if (!button || button->parent() != this) return;
  button->set_value(1);
  make_current(button);
}

WindowObject* Group::choice() const {
  // Gives the first radio-button child with a nonzero value. Check boxes are passed over, and null
  // comes back when no radio button is on.
  for (const auto& c : children())
    if (qobject_cast<QRadioButton*>(c->handle()) && c->value() != 0) return c.get();
  return nullptr;
}

Field::Field(const ObjectSpec& spec) : WindowObject(spec.class_id, spec.class_name, spec.name) {
  auto* e = new QLineEdit;
  set_handle(e);
  // Every class except string is right-aligned, as numbers are.
  if (spec.class_id != class_id::string) e->setAlignment(Qt::AlignRight);
  set_range(spec.range.value_or(""));
  if (spec.length > 0) set_max_length(spec.length);
  set_password(spec.password);
  e->setText(q(spec.value.value_or(spec.text)));
  // Return reports a select event carrying Qt's Return key code.
  QObject::connect(e, &QLineEdit::returnPressed, [e] {
    put_for(object_of(e), event_code::select, raw_message::key_down, Qt::Key_Return);
  });
}

QLineEdit* Field::edit() const { return qobject_cast<QLineEdit*>(handle()); }

// Asks whether the field is its own window's focus widget, which stays true while that window is
// inactive.
bool has_window_keyboard(const QWidget* field) { return field && field->window()->focusWidget() == field; }

void choose_whole_text(QWidget* field) {
  if (auto* e = qobject_cast<QLineEdit*>(field); e && has_window_keyboard(e)) e->selectAll();
}

// A field shown again (its row's value, a value put right) after it was
// entered by keys keeps its text chosen: typing still replaces it.
void Field::show(const QString& text) {
  QLineEdit* e = edit();
  if (!e) return;
  // "Chosen" means the keyboard is in the field and the whole of a non-empty text is selected.
  const bool chosen = has_window_keyboard(e) && !e->text().isEmpty() && e->selectionLength() == e->text().size();
  e->setText(text);
  if (chosen) e->selectAll();
}
bool Field::is_time() const { return class_id() == class_id::time; }
bool Field::is_real() const {
  return class_id() == class_id::real || class_id() == class_id::big_number;
}

void Field::set_range(std::string_view text) { range_text_ = std::string(text); }

// No range, or a range text that does not parse, lets every value pass. Both bounds are included,
// and the text is parsed again on each call.
bool Field::in_range(double value) const {
  const auto r = parse_range(range_text_);
  return !r || (value >= r->first && value <= r->second);
}

// What a line edit takes until it is given a limit: as much as it holds.
constexpr int LINE_EDIT_UNLIMITED = 32767;

void Field::set_max_length(int length) {
  // Any negative length means no limit.
  if (edit()) edit()->setMaxLength(length < 0 ? LINE_EDIT_UNLIMITED : length);
}

// A limit equal to Qt's default reads back as -1, so set_max_length(-1) round-trips, and so does
// an explicit 32767.
int Field::max_length() const {
  return edit() && edit()->maxLength() != LINE_EDIT_UNLIMITED ? edit()->maxLength() : -1;
}

void Field::set_password(bool on) {
  if (edit()) edit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool Field::password() const { return edit() && edit()->echoMode() == QLineEdit::Password; }

std::string Field::text() const { return edit() ? edit()->text().toStdString() : std::string(); }

void Field::set_text(std::string_view text) { show(q(text)); }

long Field::value() const {
  if (!edit()) return 0;
  // A time field reads "h:mm:ss" as seconds. Other fields read the text as a double, and text that
  // is not a number counts as 0.
  if (is_time()) return seconds_of(edit()->text());
  return to_long(edit()->text().trimmed().toDouble());
}

// On a time field, 90 shows "1:30"; elsewhere it shows "90".
void Field::set_value(long value) { show(is_time() ? time_text(value) : QString::number(value)); }

double Field::real_value() const { return edit() ? edit()->text().trimmed().toDouble() : 0.0; }

// Twelve significant digits hide binary noise: 0.1+0.2 shows "0.3".
void Field::set_real_value(double value) { show(QString::number(value, 'g', 12)); }

void Field::flags_changed() {
  if (!edit()) return;
  // view_only leaves the field focusable but read-only, and only view_only changes its look;
  // not_selectable disables it.
  edit()->setReadOnly(flags() & flag::view_only);
  edit()->setEnabled(!(flags() & flag::not_selectable));
  look_unchangeable(edit(), flags() & flag::view_only);
}

void Field::step(int count) {
  const std::optional<double> from = typed_number(*this);
  // Fields without a number, and fields the user cannot change, do not step.
  if (!from || (flags() & (flag::view_only | flag::not_selectable))) return;
  double v = *from + count;
  // With range "0..10", stepping 10 by +1 gives 11, which is clamped to 10.
  if (const auto r = parse_range(range_text_)) v = std::clamp(v, r->first, r->second);
  // Whole and time fields go through set_value, so a time field steps by one second and redisplays
  // as time text.
  if (is_real())
    set_real_value(v);
  else
    set_value(to_long(v));
}

int Field::event(const Event& event) {
  // A spin step carries its count in data: +1 for up, -1 for down. The event still goes on to the
  // base class afterwards.
  if (event.type == event_code::spin_step) step(static_cast<int>(event.data));
  return WindowObject::event(event);
}

TextField::TextField(const ObjectSpec& spec) : WindowObject(class_id::text, "text", spec.name) {
  auto* t = new QPlainTextEdit(q(spec.value.value_or(spec.text)));
  // Tab goes on to the next object as in every other field, so the keyboard
  // can leave the text for its window's buttons; Ctrl+Tab types a tab.
  t->setTabChangesFocus(true);
  // Without a geometry, the text gets room for four lines.
  fit_lines(t, spec, 4);
  set_handle(t);
}

std::string TextField::text() const {
  auto* t = qobject_cast<QPlainTextEdit*>(handle());
  return t ? t->toPlainText().toStdString() : std::string();
}

void TextField::set_text(std::string_view text) {
  if (auto* t = qobject_cast<QPlainTextEdit*>(handle())) t->setPlainText(q(text));
}

void TextField::flags_changed() {
  auto* t = qobject_cast<QPlainTextEdit*>(handle());
  if (!t) return;
  t->setReadOnly(flags() & flag::view_only);
  t->setEnabled(!(flags() & flag::not_selectable));
  look_unchangeable(t, flags() & flag::view_only);
}

Icon::Icon(const ObjectSpec& spec) : WindowObject(class_id::icon, "icon", spec.name) {
  // A picture stacked over a caption. The names QUESTION, INFORMATION, WARNING and ERROR take the
  // style's message icons, and any other name takes the program icon.
  auto* w = new QWidget;
  auto* box = new QVBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  auto* picture = new QLabel;
  picture->setObjectName("kit_picture");
  picture->setAlignment(Qt::AlignHCenter);
  QStyle* style = QApplication::style();
  QIcon icon;
  if (spec.name == "QUESTION") icon = style->standardIcon(QStyle::SP_MessageBoxQuestion);
  else if (spec.name == "INFORMATION") icon = style->standardIcon(QStyle::SP_MessageBoxInformation);
  else if (spec.name == "WARNING") icon = style->standardIcon(QStyle::SP_MessageBoxWarning);
  else if (spec.name == "ERROR") icon = style->standardIcon(QStyle::SP_MessageBoxCritical);
  else icon = program_icon();
  picture->setPixmap(icon.pixmap(32, 32));
  auto* caption = new QLabel(q(spec.text));
  caption->setObjectName("kit_caption");
  caption->setAlignment(Qt::AlignHCenter);
  box->addWidget(picture);
  box->addWidget(caption);
  set_handle(w);
}

QLabel* Icon::caption() const {
  // The caption is found by its object name, so the name given in the constructor must stay as it
  // is.
  return widget() ? widget()->findChild<QLabel*>("kit_caption") : nullptr;
}
std::string Icon::text() const { return caption() ? caption()->text().toStdString() : std::string(); }
void Icon::set_text(std::string_view text) {
  if (caption()) caption()->setText(q(text));
}

// An entry keeps its own text and value. Its handle is a QAction once a menu attaches it, and
// there is none while it is a list row.
Item::Item(int class_id, std::string class_name, std::string name, std::string text, long value)
    : WindowObject(class_id, std::move(class_name), std::move(name)),
      text_(std::move(text)),
      value_(value) {}

Item::Item(const ObjectSpec& spec)
    : Item(spec.class_id, spec.class_name, spec.name, spec.text, file_value(spec.value)) {}

// The stored text is updated first, because the list's item_text_changed reads the item's text
// back to redraw its row.
void Item::set_text(std::string_view text) {
  text_ = std::string(text);
  if (auto* a = qobject_cast<QAction*>(handle())) a->setText(q(text));
  if (auto* list = dynamic_cast<ListBox*>(parent())) list->item_text_changed(*this);
}

void Item::flags_changed() {
  // Only entries that have an action are enabled or disabled here.
  if (auto* a = qobject_cast<QAction*>(handle())) a->setEnabled(!(flags() & flag::not_selectable));
}

int Item::event(const Event& event) {
  // A select on an entry that shows a window brings that window to the front, and then the base
  // handling still runs.
  if (Window* window = shows(); window && event.type == event_code::select)
    if (auto* app = Application::current()) app->windows().bring_to_front(window);
  return WindowObject::event(event);
}

namespace {

// The entry at `row` of the list or combo box `h` stands for.
WindowObject* entry_at(const QObject* h, int row) {
  // A row maps to the list object's child of the same index. A row out of range, or a widget
  // without an object, gives null.
  WindowObject* list = object_of(h);
  if (!list || row < 0 || static_cast<std::size_t>(row) >= list->children().size()) return nullptr;
  return list->children()[static_cast<std::size_t>(row)].get();
}

// A key that moves the highlight (an arrow, paging, a letter) makes the
// entry it reaches current, as the focus moving to it does.
class KeyedList : public QListWidget {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The current row is compared before and after Qt's handling, so keys that do not move the
    // highlight report nothing.
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    if (currentRow() != before) put_for(entry_at(this, currentRow()), event_code::made_current);
  }
};

// A list of choices in which each letter chooses alone: the next entry
// (after the current one, round to the first) whose text begins with it,
// however soon after another letter it comes. Qt's own search joins letters
// typed close together into one text, which then matches nothing.
class ChoiceBox : public QComboBox {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QString typed = e->text();
    const bool letter = !typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace() &&
                        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Keys with modifiers, spaces, non-printing keys, editable boxes and empty boxes are left to
    // Qt.
    if (!letter || isEditable() || count() == 0) return QComboBox::keyPressEvent(e);
    const int from = currentIndex();
    for (int i = 0; i < count(); ++i) {
      // With entries Apple, Avocado and Banana and Apple current, "a" moves to Avocado, and "a"
      // again wraps round to Apple. With no current entry the search starts at row 0.
      const int row = from < 0 ? i : (from + 1 + i) % count();
      if (!itemText(row).startsWith(typed, Qt::CaseInsensitive)) continue;
      if (row != from) {
        setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated, and activated is the signal ListBox
        // listens to. A letter that matches only the current entry changes nothing, but the key is
        // still taken.
        Q_EMIT activated(row);
      }
      break;
    }
    e->accept();
  }
};

void connect_list(QListWidget* w) {
  // A null item gives row -1 and so no entry.
  auto item_at = [w](QListWidgetItem* item) { return entry_at(w, item ? w->row(item) : -1); };
  QObject::connect(w, &QListWidget::currentRowChanged, [w](int row) {
    // Moving the current row, by any means, notes the reached entry as having the focus.
    if (WindowObject* o = entry_at(w, row)) note_focus(o);
  });
  // A click is both: the help list waits for 1055, the file lists for 1005.
  QObject::connect(w, &QListWidget::itemClicked, [item_at](QListWidgetItem* i) {
    WindowObject* o = item_at(i);
    put_for(o, event_code::item_clicked, raw_message::left_release);
    put_for(o, event_code::mouse_release, raw_message::left_release);
  });
  QObject::connect(w, &QListWidget::itemDoubleClicked, [item_at](QListWidgetItem* i) {
    put_for(item_at(i), event_code::double_click, raw_message::left_release);
  });
  QObject::connect(w, &QListWidget::itemActivated,
                   [item_at](QListWidgetItem* i) { put_for(item_at(i), event_code::select); });
}

}  // namespace

ListBox::ListBox(const ObjectSpec& spec) : WindowObject(spec.class_id, spec.class_name, spec.name) {
  if (spec.class_id == class_id::combo_box) {
    auto* c = new ChoiceBox;
    set_handle(c);
    // The chosen entry is noted first, then the box itself gets the select event.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), [c](int row) {
      if (WindowObject* o = entry_at(c, row)) note_focus(o);
      put_for(object_of(c), event_code::select);
    });
  } else {
    auto* w = new KeyedList;
    fit_lines(w, spec, 5);
    set_handle(w);
    connect_list(w);
  }
  // Entries are rows of the list's widget, whatever class the file gives them.
  for (const auto& entry : spec.objects) {
    // Every entry becomes an Item. Its user function and command are copied here, after
    // construction.
    auto item = std::make_unique<Item>(entry);
    item->set_user_function(entry.user_function);
    item->command = entry.command;
    add(std::move(item));
  }
  // The list is sorted only when its user function names a known compare function.
  if (find_compare_function(spec.user_function)) sort(spec.user_function);
}

QListWidget* ListBox::list() const { return qobject_cast<QListWidget*>(widget()); }
QComboBox* ListBox::combo() const { return qobject_cast<QComboBox*>(widget()); }

// A linear search by pointer; null or a foreign object gives -1.
int ListBox::row_of(const WindowObject* item) const {
  for (std::size_t i = 0; i < children().size(); ++i)
    if (children()[i].get() == item) return static_cast<int>(i);
  return -1;
}

// The text is the current entry's text, or empty when there is no current entry.
std::string ListBox::text() const { return current() ? current()->text() : std::string(); }

void ListBox::item_text_changed(const WindowObject& item) {
  const int row = row_of(&item);
  if (row < 0) return;
  if (QListWidget* l = list(); l && l->item(row)) l->item(row)->setText(q(item.text()));
  if (QComboBox* c = combo(); c && row < c->count()) c->setItemText(row, q(item.text()));
}

void ListBox::attach(WindowObject& child) {
  const int row = row_of(&child);
  // The row is the child's place among children(), which keeps widget rows in the same order as
  // the children.
  if (QListWidget* l = list()) l->insertItem(row, q(child.text()));
  if (QComboBox* c = combo()) c->insertItem(row, q(child.text()));
}

// This must run while the child is still in children(); otherwise its row is -1 and nothing is
// removed.
void ListBox::detach(WindowObject& child) {
  const int row = row_of(&child);
  if (row < 0) return;
  // takeItem gives up the item without freeing it, hence the delete.
  if (QListWidget* l = list()) delete l->takeItem(row);
  if (QComboBox* c = combo()) c->removeItem(row);
}

void ListBox::child_made_current(WindowObject&) { show_current(); }

// Only the current entry counts as selected, and select_child with `on` false does nothing.
bool ListBox::child_selected(const WindowObject& child) const { return current() == &child; }

void ListBox::select_child(WindowObject& child, bool on) {
  if (on) make_current(&child);
}

// With no current entry, the row is -1 and the widget is left as it is.
void ListBox::show_current() {
  const int row = row_of(current());
  if (QListWidget* l = list(); l && row >= 0) {
    l->setCurrentRow(row);
    l->scrollToItem(l->item(row));
  }
  if (QComboBox* c = combo(); c && row >= 0) c->setCurrentIndex(row);
}

void ListBox::sort(std::string_view compare_function) {
  CompareFunction compare = find_compare_function(compare_function);
  if (!compare) return;
  // The three-way compare becomes a strict less-than for sorting.
  sort_children([compare](const WindowObject& a, const WindowObject& b) { return compare(a, b) < 0; });
  // The widget's rows are rebuilt in the new order, so row i again matches child i.
  if (QListWidget* l = list()) {
    l->clear();
    for (const auto& c : children()) l->addItem(q(c->text()));
  }
  if (QComboBox* c = combo()) {
    c->clear();
    for (const auto& child : children()) c->addItem(q(child->text()));
  }
}

int ListBox::event(const Event& event) {
  switch (event.type) {
    case event_code::show_current:
    case event_code::redraw:
      show_current();
      break;
    case event_code::empty_list:
      while (!children().empty()) destroy(children().back().get());
      break;
    default:
      break;
  }
  return WindowObject::event(event);
}

Menu::Menu(const ObjectSpec& spec) : WindowObject(spec.class_id, spec.class_name, spec.name) {
  // A menu bar has no title; any other class becomes a QMenu titled with the spec text. Children
  // that make_object cannot build are skipped.
  if (spec.class_id == class_id::menu_bar)
    set_handle(new QMenuBar);
  else
    set_handle(new QMenu(q(spec.text)));
  for (const auto& child : spec.objects)
    if (auto made = make_object(child)) add(std::move(made));
}

std::string Menu::text() const {
  auto* m = qobject_cast<QMenu*>(handle());
  return m ? m->title().toStdString() : std::string();
}

void Menu::set_text(std::string_view text) {
  if (auto* m = qobject_cast<QMenu*>(handle())) m->setTitle(q(text));
}

// Entries are Qt actions of the menu's widget.
void Menu::attach(WindowObject& child) {
  QWidget* menu = widget();
  if (!menu) return;
  // An entry without a handle gets a QAction owned by the menu. flags_changed then runs at once,
  // so an entry that starts not_selectable starts disabled.
  if (!child.handle()) {
    auto* action = new QAction(q(child.text()), menu);
    child.set_handle(action);
    child.flags_changed();
    QObject::connect(action, &QAction::triggered, [action] {
      WindowObject* o = object_of(action);
      if (!o) return;
      // An entry with a command posts it; any other entry gets a select event.
      if (o->command != 0)
        post_command(o);
      else
        put_for(o, event_code::select);
    });
  }
  if (auto* action = qobject_cast<QAction*>(child.handle()))
    menu->addAction(action);
  else if (auto* sub = qobject_cast<QMenu*>(child.handle()))
    menu->addAction(sub->menuAction());
}

void Menu::detach(WindowObject& child) {
  QWidget* menu = widget();
  if (!menu) return;
  // Removing an action leaves it as the entry's handle, so attaching the entry again re-adds the
  // same action.
  if (auto* action = qobject_cast<QAction*>(child.handle()))
    menu->removeAction(action);
  else if (auto* sub = qobject_cast<QMenu*>(child.handle()))
    menu->removeAction(sub->menuAction());
}


ScrollBar::ScrollBar(const ObjectSpec& spec)
    : WindowObject(class_id::scroll_bar, "scroll_bar", spec.name) {
  // The bar is horizontal when its geometry is wider than tall, or when its name contains "HZ";
  // otherwise it is vertical and at least four cells high.
  const bool horizontal = (spec.geometry && spec.geometry->width > spec.geometry->height) ||
                          spec.name.find("HZ") != std::string::npos;
  auto* b = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
  if (!horizontal) b->setMinimumHeight(4 * cell_height());
  set_handle(b);
  // A range sets a page step of 10 and a line step of 1. Without a range, Qt's default range of 0
  // to 99 applies.
  if (const auto r = parse_range(spec.range.value_or("")))
    set_scroll(to_long(r->first), to_long(r->second), 10, 1);
  // The value is set after the range, so the new bounds clamp it rather than the old ones.
  set_value(file_value(spec.value));
  QObject::connect(b, &QAbstractSlider::actionTriggered, [b](int action) {
    int type = 0;
    // Only single steps, page steps and slider moves are reported, with Qt's action number as
    // data. Other actions, such as jumps to an end, are dropped.
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: type = event_code::line_up; break;
      case QAbstractSlider::SliderSingleStepAdd: type = event_code::line_down; break;
      case QAbstractSlider::SliderPageStepSub: type = event_code::page_up; break;
      case QAbstractSlider::SliderPageStepAdd: type = event_code::page_down; break;
      case QAbstractSlider::SliderMove: type = event_code::slider_move; break;
      default: return;
    }
    put_for(object_of(b), type, 0, action);
  });
  // The end of a drag: the position the slider was left at counts.
  QObject::connect(b, &QAbstractSlider::sliderReleased,
                   [b] { put_for(object_of(b), event_code::mouse_release, raw_message::left_release); });
}

QScrollBar* ScrollBar::bar() const { return qobject_cast<QScrollBar*>(widget()); }

long ScrollBar::value() const { return bar() ? bar()->value() : WindowObject::value(); }

void ScrollBar::set_value(long value) {
  // Values beyond int are clamped before Qt sees them.
  if (QScrollBar* b = bar()) b->setValue(static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX)));
}

void ScrollBar::set_scroll(long minimum, long maximum, long page_step, long line_step) {
  QScrollBar* b = bar();
  if (!b) return;
  auto i = [](long v) { return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX)); };
  // Bounds given the wrong way round are swapped: (100, 0) gives 0 to 100.
  b->setRange(i(std::min(minimum, maximum)), i(std::max(minimum, maximum)));
  b->setPageStep(i(page_step));
  b->setSingleStep(i(line_step));
}

bool ScrollBar::horizontal() const { return bar() && bar()->orientation() == Qt::Horizontal; }

// Paging keys arrive as raw records, which the program may change before the
// scroll bar acts on them.
bool ScrollBar::key(long virtual_key) {
  // Always reports the key as used; the raw record reaches this bar's own event handling.
  put_for(this, event_code::raw, raw_message::key_down, virtual_key);
  return true;
}

int ScrollBar::event(const Event& event) {
  QScrollBar* b = bar();
  if (b && event.type == event_code::raw && event.raw_code == raw_message::key_down) {
    // A vertical bar takes its raw keys the other way round: the program's own
    // scroll bar exchanges each key for its partner before it gets here, so
    // that Page Down still moves it towards its end.
    const bool reversed = !horizontal();
    // On a vertical bar, Page Down calls act(true, true), which the reversal turns into
    // SliderPageStepSub.
    auto act = [b, reversed](bool towards_end, bool page) {
      if (reversed) towards_end = !towards_end;
      if (page)
        b->triggerAction(towards_end ? QAbstractSlider::SliderPageStepAdd
                                     : QAbstractSlider::SliderPageStepSub);
      else
        b->triggerAction(towards_end ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
    };
    switch (event.data) {
      case virtual_key::page_up: act(false, true); break;
      case virtual_key::page_down: act(true, true); break;
      case virtual_key::up: act(false, false); break;
      case virtual_key::down: act(true, false); break;
      default: break;
    }
  } else if (b && (event.type == event_code::scroll_vertical ||
                   event.type == event_code::scroll_horizontal)) {
    // The low 16 bits are read as a signed step: 0x0003 moves forward 3, and 0xFFFF moves back 1.
    // Qt keeps the result within the range.
    const auto step = static_cast<std::int16_t>(event.data & 0xFFFF);
    b->setValue(b->value() + step);
  }
  return WindowObject::event(event);
}

SpinControl::SpinControl(const ObjectSpec& spec)
    : WindowObject(class_id::spin_control, "spin_control", spec.name) {
  auto* w = new QWidget;
  set_handle(w);
  // A row holding the field, which attach puts first, followed by the column of arrows.
  auto* box = new QHBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);
  // The arrows stacked at the field's end, up over down.
  auto* arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  // Each arrow is half the height of a default line edit, measured on a temporary one, so the two
  // together match a field.
  const int arrow_height = QLineEdit().sizeHint().height() / 2;
  for (int direction : {1, -1}) {
    auto* arrow = new QToolButton;
    arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setObjectName(direction > 0 ? "kit_up" : "kit_down");
    // The arrows never take the keyboard, which stays in the field.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setFixedSize(arrow_height + 6, arrow_height);
    arrows->addWidget(arrow);
    // The spin control is looked up at click time, and the step is posted to its field with data
    // +1 for up and -1 for down.
    QObject::connect(arrow, &QToolButton::clicked, [w, direction] {
      auto* s = owner_of<SpinControl>(w);
      if (WindowObject* f = s ? s->field() : nullptr)
        post(Event{.type = event_code::spin_step, .raw_code = raw_message::left_release,
                   .data = direction, .target = f});
    });
  }
  box->addLayout(arrows);
  ObjectSpec field;
  // The spec's first object becomes the field. Without objects, an integer field takes over the
  // spec's value, range and user function.
  if (!spec.objects.empty()) {
    field = spec.objects.front();
  } else {
    field.class_name = "integer";
    field.class_id = class_id::integer;
    field.value = spec.value;
    field.range = spec.range;
    field.user_function = spec.user_function;
  }
  if (auto made = make_object(field)) add(std::move(made));
}

// The value comes from the field, or is 0 when there is none.
long SpinControl::value() const { return field() ? field()->value() : 0; }

void SpinControl::set_value(long value) {
  if (WindowObject* f = field()) f->set_value(value);
}

int SpinControl::event(const Event& event) {
  // Steps go to the field, which applies its own range and form.
  if (event.type == event_code::spin_step && field()) return field()->event(event);
  return WindowObject::event(event);
}

void SpinControl::attach(WindowObject& child) {
  QWidget* w = child.widget();
  QWidget* into = widget();
  if (!w || !into) return;
  // The child's widget moves into the container. Inserting it at index 0 with stretch 1 puts it
  // before the arrows and gives it the spare width. A widget that has been reparented is hidden
  // until show is called.
  w->setParent(into);
  if (auto* box = qobject_cast<QBoxLayout*>(into->layout())) box->insertWidget(0, w, 1);
  w->show();
}

bool SpinControl::child_key(WindowObject& child, long virtual_key) {
  // Only Up and Down become steps, of +1 and -1; any other key returns false and is handled
  // elsewhere.
  if (virtual_key != virtual_key::up && virtual_key != virtual_key::down) return false;
  put_for(&child, event_code::spin_step, raw_message::key_down, virtual_key == virtual_key::up ? 1 : -1);
  return true;
}

// A plain container widget with no behaviour of its own.
Panel::Panel(const ObjectSpec& spec) : WindowObject(spec.class_id, spec.class_name, spec.name) {
  set_handle(new QWidget);
}

}  // namespace kit
