#include "kit/ui/objects.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <cmath>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_source.h"
#include "kit/ui/registry.h"

namespace kit {

namespace {

QString q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<double> number_of(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  bool ok = false;
  const double v = QString::fromStdString(copy).toDouble(&ok);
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
  for (const QString& part : parts) total = total * 60 + part.toDouble();
  return to_long(negative ? -total : total);
}

// Every long has a text, the lowest one too: its magnitude is taken unsigned.
QString time_text(long seconds) {
  const bool negative = seconds < 0;
  const unsigned long magnitude =
      negative ? 0ul - static_cast<unsigned long>(seconds) : static_cast<unsigned long>(seconds);
  const unsigned long h = magnitude / 3600, m = magnitude / 60 % 60, s = magnitude % 60;
  QString t = h ? QString("%1:%2:%3").arg(h).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'))
                : QString("%1:%2").arg(m).arg(s, 2, 10, QChar('0'));
  return negative ? "-" + t : t;
}

}  // namespace

std::optional<std::pair<double, double>> parse_range(std::string_view text) {
  const auto dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const auto low = number_of(text.substr(0, dots));
  const auto high = number_of(text.substr(dots + 2));
  if (!low || !high) return std::nullopt;
  return std::make_pair(std::min(*low, *high), std::max(*low, *high));
}

Title::Title() : WindowObject(class_id::title, "title", "") {}

std::string Title::text() const {
  const Window* w = dynamic_cast<const Window*>(parent());
  return w ? w->title() : std::string();
}

void Title::set_text(std::string_view text) {
  if (auto* w = dynamic_cast<Window*>(parent())) w->set_title(text);
}

void Field::set_range(std::string_view text) { range_text_ = std::string(text); }

bool Field::in_range(double value) const {
  const auto r = parse_range(range_text_);
  return !r || (value >= r->first && value <= r->second);
}

long Field::value() const {
  if (class_name() == "time")
    if (auto* e = qobject_cast<QLineEdit*>(handle())) return seconds_of(e->text());
  return WindowObject::value();
}

void Field::set_value(long value) {
  if (class_name() == "time")
    if (auto* e = qobject_cast<QLineEdit*>(handle())) {
      e->setText(time_text(value));
      return;
    }
  WindowObject::set_value(value);
}

void Field::step(int count) {
  if (flags() & (flag::view_only | flag::not_selectable)) return;
  const bool real = class_name() == "real" || class_name() == "big_number";
  double v = (real ? real_value() : static_cast<double>(value())) + count;
  if (const auto r = parse_range(range_text_)) v = std::clamp(v, r->first, r->second);
  if (real)
    set_real_value(v);
  else
    set_value(to_long(v));
}

int Field::event(const Event& event) {
  if (event.type == event_code::spin_step) step(static_cast<int>(event.data));
  return WindowObject::event(event);
}

Item::Item(int class_id, std::string class_name, std::string name, std::string text, long value)
    : WindowObject(class_id, std::move(class_name), std::move(name)),
      text_(std::move(text)),
      value_(value) {}

void Item::set_text(std::string_view text) {
  text_ = std::string(text);
  if (auto* a = qobject_cast<QAction*>(handle())) a->setText(q(text));
  if (auto* list = dynamic_cast<ListBox*>(parent())) list->item_text_changed(*this);
}

int Item::event(const Event& event) {
  if (Window* window = shows(); window && event.type == event_code::select)
    if (auto* app = Application::current()) app->windows().bring_to_front(window);
  return WindowObject::event(event);
}

QListWidget* ListBox::list() const { return qobject_cast<QListWidget*>(widget()); }
QComboBox* ListBox::combo() const { return qobject_cast<QComboBox*>(widget()); }

int ListBox::row_of(const WindowObject* item) const {
  for (std::size_t i = 0; i < children().size(); ++i)
    if (children()[i].get() == item) return static_cast<int>(i);
  return -1;
}

void ListBox::item_text_changed(const WindowObject& item) {
  const int row = row_of(&item);
  if (row < 0) return;
  if (QListWidget* l = list(); l && l->item(row)) l->item(row)->setText(q(item.text()));
  if (QComboBox* c = combo(); c && row < c->count()) c->setItemText(row, q(item.text()));
}

void ListBox::attach(WindowObject& child) {
  const int row = row_of(&child);
  if (QListWidget* l = list()) l->insertItem(row, q(child.text()));
  if (QComboBox* c = combo()) c->insertItem(row, q(child.text()));
}

void ListBox::detach(WindowObject& child) {
  const int row = row_of(&child);
  if (row < 0) return;
  if (QListWidget* l = list()) delete l->takeItem(row);
  if (QComboBox* c = combo()) c->removeItem(row);
}

void ListBox::sort(std::string_view compare_function) {
  CompareFunction compare = find_compare_function(compare_function);
  if (!compare) return;
  sort_children([compare](const WindowObject& a, const WindowObject& b) { return compare(a, b) < 0; });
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
  if (event.type == event_code::show_current || event.type == event_code::redraw) {
    const int row = row_of(current());
    if (QListWidget* l = list(); l && row >= 0) {
      l->setCurrentRow(row);
      l->scrollToItem(l->item(row));
    }
    if (QComboBox* c = combo(); c && row >= 0) c->setCurrentIndex(row);
  }
  return WindowObject::event(event);
}

// A menu bar or pop-up menu: entries are Qt actions of its widget.
void Menu::attach(WindowObject& child) {
  QWidget* menu = widget();
  if (!menu) return;
  if (!child.handle()) {
    if (dynamic_cast<Menu*>(&child))
      child.set_handle(new QMenu(q(child.text()), menu));
    else
      child.set_handle(new QAction(q(child.text()), menu));
    connect_object(child);
  }
  if (auto* action = qobject_cast<QAction*>(child.handle()))
    menu->addAction(action);
  else if (auto* sub = qobject_cast<QMenu*>(child.handle()))
    menu->addAction(sub->menuAction());
}

void Menu::detach(WindowObject& child) {
  QWidget* menu = widget();
  if (!menu) return;
  if (auto* action = qobject_cast<QAction*>(child.handle()))
    menu->removeAction(action);
  else if (auto* sub = qobject_cast<QMenu*>(child.handle()))
    menu->removeAction(sub->menuAction());
}

Table::Table(std::string name) : WindowObject(class_id::table, "table", std::move(name)) {}

void Table::set_parts(WindowObject* record, WindowObject* header) {
  record_ = record;
  header_ = header;
  QWidget* frame = widget();
  if (auto* rows = frame ? frame->findChild<QListWidget*>("kit_rows") : nullptr) {
    pass_keys(rows, *this);
    QObject::connect(rows, &QListWidget::currentRowChanged, [frame](int row) {
      if (auto* table = dynamic_cast<Table*>(object_of(frame)); table && row >= 0)
        table->set_current_record(row);
    });
  }
  show_rows();
}

void Table::set_record_count(int count) {
  count_ = std::clamp(count, 0, max_records);
  const int before = current_;
  if (current_ >= count_) current_ = count_ - 1;
  if (current_ < 0 && count_ > 0) current_ = 0;
  show_rows();
  if (current_ != before && current_ >= 0) {
    const int row = current_;
    current_ = before;
    set_current_record(row);
  }
}

void Table::set_current_record(int row) {
  if (row < -1 || row >= count_ || row == current_) return;
  current_ = row;
  show_rows();
  // Sent at once: the fields show the new row before anything else happens.
  for (WindowObject* part : {record_, header_})
    if (alive(part)) part->event(Event{.type = event_code::row_changed, .data = row, .target = part});
}

bool Table::insert_record(int at) {
  if (at < 0 || at > count_ || count_ == max_records) return false;
  ++count_;
  current_ = -1;
  set_current_record(at);
  return true;
}

bool Table::delete_record(int at) {
  if (at < 0 || at >= count_) return false;
  // The field the user was in belonged to the row that goes.
  WindowObject* current = record_ ? record_->current() : nullptr;
  while (current && current->current()) current = current->current();
  const Watched<WindowObject> field = current;
  --count_;
  const int row = std::min(current_, count_ - 1);
  current_ = -2;  // the row shown is gone: tell the record even when the number stays
  set_current_record(row);
  if (current_ == -2) current_ = row;
  // It is left after the record shows its new row, once the current event is done.
  if (WindowObject* left = field.get()) post(Event{.type = event_code::field_left, .target = left});
  return true;
}

void Table::show_rows() {
  QWidget* w = widget();
  if (!w) return;
  if (auto* rows = w->findChild<QListWidget*>("kit_rows")) {
    const QSignalBlocker quiet(rows);
    while (rows->count() > count_) delete rows->takeItem(rows->count() - 1);
    while (rows->count() < count_) rows->addItem(QString::number(rows->count() + 1));
    rows->setCurrentRow(current_);
  }
  // A header with objects of its own is the program's to fill.
  if (header_ && header_->children().empty())
    if (auto* label = qobject_cast<QLabel*>(header_->widget()))
      label->setText(QString("%1 / %2").arg(current_ + 1).arg(count_));
}

int Table::event(const Event& event) {
  switch (event.type) {
    case event_code::redraw:
    case event_code::table_update:
      show_rows();
      break;
    case event_code::show_current:
      if (auto* rows = widget() ? widget()->findChild<QListWidget*>("kit_rows") : nullptr)
        if (QListWidgetItem* item = rows->item(current_)) rows->scrollToItem(item);
      break;
    case event_code::raw:
      if (event.raw_code == raw_message::key_down) {
        if (event.data == virtual_key::page_up || event.data == virtual_key::up)
          set_current_record(std::max(0, current_ - 1));
        else if (event.data == virtual_key::page_down || event.data == virtual_key::down)
          set_current_record(std::min(count_ - 1, current_ + 1));
      }
      break;
    default:
      break;
  }
  return WindowObject::event(event);
}

ScrollBar::ScrollBar(std::string name)
    : WindowObject(class_id::scroll_bar, "scroll_bar", std::move(name)) {}

QScrollBar* ScrollBar::bar() const { return qobject_cast<QScrollBar*>(widget()); }

long ScrollBar::value() const { return bar() ? bar()->value() : WindowObject::value(); }

void ScrollBar::set_value(long value) {
  if (QScrollBar* b = bar()) b->setValue(static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX)));
}

void ScrollBar::set_scroll(long minimum, long maximum, long page_step, long line_step) {
  QScrollBar* b = bar();
  if (!b) return;
  auto i = [](long v) { return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX)); };
  b->setRange(i(std::min(minimum, maximum)), i(std::max(minimum, maximum)));
  b->setPageStep(i(page_step));
  b->setSingleStep(i(line_step));
}

bool ScrollBar::horizontal() const { return bar() && bar()->orientation() == Qt::Horizontal; }

int ScrollBar::event(const Event& event) {
  QScrollBar* b = bar();
  if (b && event.type == event_code::raw && event.raw_code == raw_message::key_down) {
    switch (event.data) {
      case virtual_key::page_up: b->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case virtual_key::page_down: b->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case virtual_key::up: b->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case virtual_key::down: b->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      default: break;
    }
  } else if (b && (event.type == event_code::scroll_vertical ||
                   event.type == event_code::scroll_horizontal)) {
    const auto step = static_cast<std::int16_t>(event.data & 0xFFFF);
    b->setValue(b->value() + step);
  }
  return WindowObject::event(event);
}

long SpinControl::value() const { return field() ? field()->value() : 0; }

void SpinControl::set_value(long value) {
  if (WindowObject* f = field()) f->set_value(value);
}

int SpinControl::event(const Event& event) {
  if (event.type == event_code::spin_step && field()) return field()->event(event);
  return WindowObject::event(event);
}

void SpinControl::attach(WindowObject& child) {
  QWidget* w = child.widget();
  QWidget* into = widget();
  if (!w || !into) return;
  w->setParent(into);
  if (auto* box = qobject_cast<QBoxLayout*>(into->layout())) box->insertWidget(0, w, 1);
  w->show();
}

}  // namespace kit
