#include "kit/ui/table.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <numeric>

#include "kit/store/object_class.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/event_source.h"
#include "kit/ui/layout.h"
#include "kit/ui/objects.h"
#include "kit/ui/spec_values.h"

// How a cell is left, whichever way, in this order. Qt's focus going posts
// the field's leave (-13) on the queue: a move within the row, the keyboard
// going to another object of the window. A move to another row by the user
// (a click, Tab or Shift+Tab past the row's end, Up, Down, Page Up, Page
// Down), Add and Delete, and the program's commands that take the cell first
// send the field its leave at once instead (take_entry), taking the queued
// one off the queue, so that it is left once; the field answers stay when it
// refused its entry, and then nothing moves on. A delete posts a leave for
// the deleted row's field, which its owner skips rather than store into the
// row that takes its place.

namespace kit {

TablePart::TablePart(const ObjectSpec& spec) : WindowObject(spec.class_id, spec.class_name, spec.name) {
  // A header shows the record number itself unless the file gives it objects.
  if (spec.class_id == class_id::table_header && spec.objects.empty())
    set_handle(new QLabel);
  else
    set_handle(new QWidget);
}

std::string TablePart::text() const {
  auto* l = qobject_cast<QLabel*>(handle());
  return l ? l->text().toStdString() : WindowObject::text();
}

void TablePart::set_text(std::string_view text) {
  if (auto* l = qobject_cast<QLabel*>(handle())) l->setText(q(text));
  WindowObject::set_text(text);
}

bool TablePart::child_key(WindowObject&, long virtual_key) {
  const bool paging = virtual_key == virtual_key::page_up || virtual_key == virtual_key::page_down;
  return paging && class_id() == class_id::table_record && parent() && parent()->key(virtual_key);
}

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab leave a table from any of its cells: claimed
// before a shortcut sees them, then used once. True when `e` was one.
bool leaves(QEvent* e, const std::function<void(bool)>& leave) {
  if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(e);
  if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
    return false;
  key->accept();
  if (e->type() == QEvent::KeyPress) leave(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
  return true;
}

// The grid of a table's records; it tells when its cells moved, so that the
// editors of the current row follow them, and when the room for its columns
// changed. It asks for the height of the rows it shows at first. Tab and
// Shift+Tab in it, or in a field over its current row, are the table's.
class RecordGrid : public QTableWidget {
 public:
  std::function<void()> moved;
  std::function<void()> room_changed;
  std::function<bool(bool)> tab;
  std::function<void(bool)> leave;
  std::function<void(Qt::FocusReason)> entered;
  // After the grid's own handling of a mouse button or move, which chooses
  // the row under the pointer even where the table kept its row.
  std::function<void()> mouse_handled;
  // After the grid's own handling of a button pressed at that point.
  std::function<void(QPoint)> pressed;
  // Whether a button press is being handled: a cell chosen meanwhile was clicked.
  bool pressing = false;
  int wanted_height = 0;

  int wanted_width = 0;

  QSize sizeHint() const override {
    return {std::max(wanted_width, minimumWidth()), std::max(wanted_height, minimumHeight())};
  }

 protected:
  void scrollContentsBy(int dx, int dy) override {
    QTableWidget::scrollContentsBy(dx, dy);
    if (moved) moved();
  }
  void resizeEvent(QResizeEvent* e) override {
    QTableWidget::resizeEvent(e);
    if (moved) moved();
  }
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::Resize && room_changed) room_changed();
    return QTableWidget::viewportEvent(e);
  }
  void updateGeometries() override {
    QTableWidget::updateGeometries();
    if (moved) moved();
  }
  bool focusNextPrevChild(bool next) override { return tab ? tab(next) : QTableWidget::focusNextPrevChild(next); }
  void focusInEvent(QFocusEvent* e) override {
    QTableWidget::focusInEvent(e);
    if (entered) entered(e->reason());
  }
  bool event(QEvent* e) override { return (leave && leaves(e, leave)) || QTableWidget::event(e); }
  void mousePressEvent(QMouseEvent* e) override {
    {
      const QScopedValueRollback<bool> marked(pressing, true);
      QTableWidget::mousePressEvent(e);
    }
    if (mouse_handled) mouse_handled();
    if (pressed) pressed(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QTableWidget::mouseMoveEvent(e);
    if (mouse_handled) mouse_handled();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTableWidget::mouseReleaseEvent(e);
    if (mouse_handled) mouse_handled();
  }
};

// The most rows a table shows at first without scrolling, and the fewest it
// keeps room for when its window is made smaller.
constexpr int visible_rows = 12;
constexpr int fewest_rows = 3;

// What a column's field tells its table: a double click, taking the focus,
// and Ctrl+Tab or Ctrl+Shift+Tab, which leave the table.
class CellWatch : public QObject {
 public:
  CellWatch(QObject* parent, std::function<void()> double_clicked, std::function<void(QObject*)> focused,
            std::function<void(bool)> leave)
      : QObject(parent),
        double_clicked_(std::move(double_clicked)),
        focused_(std::move(focused)),
        leave_(std::move(leave)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonDblClick:
        double_clicked_();
        break;
      case QEvent::FocusIn:
        focused_(watched);
        break;
      case QEvent::FocusOut:
        // Whatever was typed is taken as the field is left.
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->setModified(false);
        break;
      default:
        return leaves(e, leave_);
    }
    return false;
  }

 private:
  std::function<void()> double_clicked_;
  std::function<void(QObject*)> focused_;
  std::function<void(bool)> leave_;
};

QString caption_of(const std::string& prompt) {
  QString c = q(prompt).trimmed();
  if (c.endsWith(':')) c.chop(1);
  return c;
}

}  // namespace

Table::Table(const ObjectSpec& spec) : WindowObject(class_id::table, "table", spec.name) {
  auto* frame = new QGroupBox(q(spec.text));
  set_handle(frame);
  auto* column = new QVBoxLayout(frame);
  auto* grid = new RecordGrid;
  grid->setObjectName("kit_rows");
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setDefaultSectionSize(QLineEdit().sizeHint().height() + 2);

  auto part_spec = [&](const char* class_name, int id) {
    for (const auto& o : spec.objects)
      if (o.class_name == class_name) return o;
    ObjectSpec made;
    made.class_name = class_name;
    made.class_id = id;
    return made;
  };
  const ObjectSpec header = part_spec("table_header", class_id::table_header);
  const ObjectSpec record = part_spec("table_record", class_id::table_record);
  for (const ObjectSpec* part : {&header, &record}) {
    auto object = std::make_unique<TablePart>(*part);
    object->widget()->setObjectName(q(part->name));
    object->set_user_function(part->user_function.empty() ? spec.user_function : part->user_function);
    WindowObject* made = add(std::move(object));
    if (part == &header) {
      header_ = made;
      // Room to spare goes to the rows, not to the line above them.
      made->widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
      column->addWidget(made->widget());
      if (!part->objects.empty()) build_children(part->objects, *made, made->widget());
    } else {
      record_ = made;
      made->widget()->hide();  // its fields sit in the grid's current row
      for (const ObjectSpec& o : part->objects)
        if (auto child = make_object(o)) made->add(std::move(child));
    }
  }
  column->addWidget(grid);

  // The record's fields are the columns, each captioned by the prompt before it.
  QStringList captions;
  std::string prompt;
  for (const auto& c : record_->children()) {
    if (c->class_id() == class_id::prompt) {
      prompt = c->text();
      continue;
    }
    columns_.push_back(c.get());
    captions << (prompt.empty() ? q(c->name()) : caption_of(prompt));
    prompt.clear();
    if (QWidget* w = c->widget()) {
      w->setParent(grid->viewport());
      w->hide();
      c->flags_changed();  // it looks as a field over a row does now
    }
  }
  grid->setColumnCount(static_cast<int>(columns_.size()));
  grid->setHorizontalHeaderLabels(captions);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  const Watched<Table> self(this);
  // A column needs room for its caption and editor; it asks for room for the
  // texts of its line edit as they come.
  needs_.assign(columns_.size(), 0);
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    QWidget* w = columns_[c]->widget();
    const int caption = grid->fontMetrics().horizontalAdvance(captions.at(static_cast<int>(c))) + 2 * cell_width();
    auto* edit = qobject_cast<QLineEdit*>(w);
    needs_[c] = std::max(caption, w && !edit ? w->sizeHint().width() : 0);
    wants_.push_back(needs_[c]);
    if (edit) {
      need(static_cast<int>(c), edit->text());
      QObject::connect(edit, &QLineEdit::textChanged, [self, c](const QString& text) {
        if (Table* t = self.get()) t->need(static_cast<int>(c), text);
      });
    }
  }
  fit_columns();

  pass_keys(grid, *this);
  grid->moved = [self] {
    if (Table* t = self.get()) t->place_editors();
  };
  grid->room_changed = [self] {
    if (Table* t = self.get()) t->spread_columns();
  };
  grid->tab = [self](bool forward) {
    Table* t = self.get();
    return t && t->tab(forward);
  };
  const auto leave = [self](bool forward) {
    if (Table* t = self.get()) t->leave(forward);
  };
  grid->leave = leave;
  // The grid shows as chosen the row the fields show.
  grid->mouse_handled = [self] {
    if (Table* t = self.get()) t->show_cell(t->keyboard_column());
  };
  grid->pressed = [self](QPoint point) {
    if (Table* t = self.get()) t->put_caret(point);
  };
  // The keyboard coming to the grid goes on into the current row: to its
  // first cell, or from behind to its last; a click chooses its own cell.
  grid->entered = [self](Qt::FocusReason reason) {
    Table* t = self.get();
    if (!t || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::OtherFocusReason))
      return;
    int column = 0;
    if (reason == Qt::BacktabFocusReason)
      for (int c = 0; c < static_cast<int>(t->columns_.size()); ++c)
        if (t->takes_keyboard(c)) column = c;
    t->give_keyboard(column);
  };
  QObject::connect(grid, &QTableWidget::currentCellChanged, [self](int row, int col, int, int) {
    if (Table* t = self.get(); t && row >= 0) t->cell_chosen(row, col);
  });
  auto* watch = new CellWatch(
      grid,
      // A double click on a row lands on the fields that lie over it once its
      // first click made it current: the table gets 1012, and its window the
      // table's command when it has one.
      [self] {
        Table* t = self.get();
        if (!t) return;
        put_for(t, event_code::double_click, raw_message::left_release);
        if (t->command != 0) post_command(t);
      },
      // Tab goes on from the cell whose field has the focus, however it got there.
      [self](QObject* field) {
        if (Table* t = self.get()) t->follow_focus(field);
      },
      leave);
  for (WindowObject* c : columns_)
    if (QWidget* w = c->widget()) w->installEventFilter(watch);
  // The count from the file is set before anything can be told: nothing is
  // sent to a window still being made.
  set_record_count(static_cast<int>(std::clamp<long>(file_value(spec.value), 0, max_records)));
  made_ = true;
}

QTableWidget* Table::grid() const {
  return widget() ? widget()->findChild<QTableWidget*>("kit_rows") : nullptr;
}

void Table::set_record_count(int count) {
  keep_row_texts();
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
  keep_row_texts();
  current_ = row;
  show_rows();
  if (!made_) return;
  // Sent at once: the fields show the new row before anything else happens.
  for (WindowObject* part : {record_, header_})
    if (alive(part)) part->event(Event{.type = event_code::row_changed, .data = row, .target = part});
  place_editors();  // the row's fields may take typing or not now
}

bool Table::take_entry() {
  WindowObject* field = record_ ? record_->current() : nullptr;
  if (!alive(field) || column_of(field) < 0) return true;
  // Its leave, when Qt told of it already, is sent now instead of later.
  const bool waiting = take_queued(field, event_code::field_left);
  if (!waiting && !has_window_keyboard(field->widget())) return true;
  return field->event(Event{.type = event_code::field_left, .target = field}) != event_code::stay;
}

bool Table::move_to(int row, int column, Came came) {
  if (row < 0 || row >= count_) return false;
  const bool other_row = row != current_;
  const Watched<WindowObject> left = record_ ? record_->current() : nullptr;
  if (other_row) {
    if (!take_entry()) {
      show_cell(column_of(left.get()));
      return false;
    }
    set_current_record(row);
    if (current_ != row) return false;
  }
  give_keyboard(column, came);
  // The field left took its entry above: its focus going tells nothing more.
  if (other_row) take_queued(left.get(), event_code::field_left);
  return true;
}

void Table::cell_chosen(int row, int column) {
  if (row != current_) {
    // The grid shows the row its fields show until the one they leave took its entry.
    show_cell(column_of(record_ ? record_->current() : nullptr));
    const auto* g = static_cast<const RecordGrid*>(grid());
    move_to(row, column, g && g->pressing ? Came::by_click : Came::by_keys);
    return;
  }
  if (column >= 0 && static_cast<std::size_t>(column) < columns_.size())
    if (QWidget* w = columns_[static_cast<std::size_t>(column)]->widget(); w && w->isEnabled())
      w->setFocus(Qt::MouseFocusReason);
}

void Table::give_keyboard(int column, Came came) {
  QTableWidget* g = grid();
  int chosen = takes_keyboard(column) ? column : -1;
  for (int c = 0; chosen < 0 && c < static_cast<int>(columns_.size()); ++c)
    if (takes_keyboard(c)) chosen = c;
  if (chosen >= 0 && current_ >= 0) {
    WindowObject* field = columns_[static_cast<std::size_t>(chosen)];
    record_->make_current(field);
    // The same field may have had the keyboard in the row before: no focus
    // comes to it that would choose its text.
    if (came == Came::by_keys) choose_whole_text(field->widget());
  } else if (g) {
    g->setFocus(Qt::OtherFocusReason);
  }
}

void Table::put_caret(const QPoint& point) {
  for (WindowObject* column : columns_) {
    auto* edit = qobject_cast<QLineEdit*>(column->widget());
    if (!edit || !has_window_keyboard(edit) || !edit->isVisible() || !edit->geometry().contains(point)) continue;
    edit->deselect();
    edit->setCursorPosition(edit->cursorPositionAt(edit->mapFromParent(point)));
    return;
  }
}

bool Table::takes_keyboard(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return false;
  const QWidget* w = columns_[static_cast<std::size_t>(column)]->widget();
  return w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

int Table::column_of(const WindowObject* field) const {
  const auto at = std::find(columns_.begin(), columns_.end(), field);
  return field && at != columns_.end() ? static_cast<int>(at - columns_.begin()) : -1;
}

int Table::keyboard_column() const {
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (has_window_keyboard(columns_[c]->widget())) return static_cast<int>(c);
  QTableWidget* g = grid();
  return g ? g->currentColumn() : -1;
}

void Table::show_cell(int column) {
  QTableWidget* g = grid();
  if (!g || current_ < 0) return;
  const QSignalBlocker quiet(g);
  g->setCurrentCell(current_, std::max(0, column));
  g->selectRow(current_);
}

bool Table::tab(bool forward) {
  const int columns = static_cast<int>(columns_.size());
  int column = keyboard_column();
  if (column < 0) column = forward ? -1 : columns;
  int row = current_;
  bool any = false;
  for (int c = 0; c < columns; ++c) any = any || takes_keyboard(c);
  if (!any || row < 0) return leave(forward);
  for (;;) {
    column += forward ? 1 : -1;
    if (column >= columns) {
      column = 0;
      ++row;
    } else if (column < 0) {
      column = columns - 1;
      --row;
    }
    if (row < 0 || row >= count_) return leave(forward);
    if (takes_keyboard(column)) break;
  }
  move_to(row, column);
  return true;
}

bool Table::leave(bool forward) {
  QWidget* frame = widget();
  Window* own = window();
  QWidget* boundary = own ? own->widget() : nullptr;
  if (!frame || !boundary) return false;
  for (QWidget* at = forward ? frame->nextInFocusChain() : frame->previousInFocusChain(); at && at != frame;
       at = forward ? at->nextInFocusChain() : at->previousInFocusChain()) {
    if (frame->isAncestorOf(at) || !boundary->isAncestorOf(at)) continue;
    if ((at->focusPolicy() & Qt::TabFocus) && at->isEnabled() && at->isVisibleTo(boundary)) {
      at->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

bool Table::enter() {
  for (WindowObject* column : columns_) {
    auto* edit = qobject_cast<QLineEdit*>(column->widget());
    if (!edit || !has_window_keyboard(edit)) continue;
    if (!edit->isModified()) return false;
    edit->setModified(false);
    return true;
  }
  return false;
}

bool Table::insert_record(int at) {
  if (at < 0 || at > count_ || count_ == max_records) return false;
  keep_row_texts();
  if (QTableWidget* g = grid()) {
    const QSignalBlocker quiet(g);
    g->insertRow(at);
  }
  ++count_;
  current_ = -1;
  set_current_record(at);
  // Its window makes room for the row once the layouts have taken its height.
  QTimer::singleShot(0, widget(), [self = Watched<Table>(this)] {
    if (Table* t = self.get())
      if (Window* own = t->window()) own->grow_to_contents();
  });
  return true;
}

bool Table::delete_record(int at) {
  if (at < 0 || at >= count_) return false;
  // The field the user was in belonged to the row that goes: the column's
  // field itself, not the chosen entry of a column of choices.
  const Watched<WindowObject> field = record_ ? record_->current() : nullptr;
  keep_row_texts();
  if (QTableWidget* g = grid()) {
    const QSignalBlocker quiet(g);
    g->removeRow(at);
  }
  --count_;
  const int row = std::min(current_, count_ - 1);
  current_ = -2;  // the row shown is gone: tell the record even when the number stays
  set_current_record(row);
  if (current_ == -2) current_ = row;
  // It is left after the record shows its new row, once the current event is done.
  if (WindowObject* left = field.get()) post(Event{.type = event_code::field_left, .target = left});
  return true;
}

void Table::set_cell_text(int row, int column, std::string_view text) {
  QTableWidget* g = grid();
  if (!g || row < 0 || row >= count_ || column < 0 || column >= g->columnCount()) return;
  if (!g->item(row, column)) {
    auto* item = new QTableWidgetItem;
    // Numbers stand where their field shows them.
    const WindowObject* field = columns_[static_cast<std::size_t>(column)];
    if (auto* edit = qobject_cast<QLineEdit*>(field->handle()))
      item->setTextAlignment(edit->alignment() | Qt::AlignVCenter);
    g->setItem(row, column, item);
  }
  g->item(row, column)->setText(q(text));
  need(column, q(text));
}

void Table::need(int column, const QString& text) {
  QTableWidget* g = grid();
  if (!g || column < 0 || static_cast<std::size_t>(column) >= wants_.size()) return;
  const int width = g->fontMetrics().horizontalAdvance(text) + line_edit_frame();
  if (width <= wants_[static_cast<std::size_t>(column)]) return;
  wants_[static_cast<std::size_t>(column)] = width;
  fit_columns();
}

void Table::fit_columns() {
  QTableWidget* g = grid();
  if (!g) return;
  // Room for every column beside the row numbers and a vertical scroll bar:
  // the grid never scrolls sideways. It asks for room for every text whole,
  // and takes no less than every caption needs.
  const int beside = g->verticalHeader()->sizeHint().width() + 2 * g->frameWidth() +
                     g->verticalScrollBar()->sizeHint().width();
  g->setMinimumWidth(beside + std::accumulate(needs_.begin(), needs_.end(), 0));
  static_cast<RecordGrid*>(g)->wanted_width =
      beside + std::accumulate(wants_.begin(), wants_.end(), 0);
  g->updateGeometry();
  spread_columns();
}

void Table::spread_columns() {
  QTableWidget* g = grid();
  if (!g) return;
  const long room = g->viewport()->width();
  const long needed = std::accumulate(needs_.begin(), needs_.end(), 0L);
  const long wanted = std::accumulate(wants_.begin(), wants_.end(), 0L);
  for (std::size_t c = 0; c < needs_.size(); ++c) {
    long width = 0;
    if (room >= wanted) {
      // Room beyond what the texts want is shared among the columns by their wants.
      width = wants_[c] + (wanted > 0 ? (room - wanted) * wants_[c] / wanted : 0);
    } else {
      // Too little for every text whole: each column keeps what its caption
      // needs and the rest is shared by what the texts want beyond that; a
      // long text is elided in its cell, no column goes out of view.
      const long extra = wants_[c] - needs_[c];
      const long share = std::max(0L, room - needed);
      width = needs_[c] + (wanted > needed ? share * extra / (wanted - needed) : 0);
    }
    g->setColumnWidth(static_cast<int>(c), static_cast<int>(width));
  }
}

std::string Table::cell_text(int row, int column) const {
  QTableWidget* g = grid();
  QTableWidgetItem* item = g ? g->item(row, column) : nullptr;
  return item ? item->text().toStdString() : std::string();
}

// The row being left keeps what its fields showed.
void Table::keep_row_texts() {
  if (current_ < 0 || current_ >= count_) return;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (alive(columns_[c])) set_cell_text(current_, static_cast<int>(c), columns_[c]->text());
}

void Table::follow_focus(const QObject* field) {
  QTableWidget* g = grid();
  if (!g || current_ < 0) return;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (!alive(columns_[c]) || columns_[c]->handle() != field) continue;
    if (g->currentColumn() == static_cast<int>(c)) return;
    const QSignalBlocker quiet(g);
    g->setCurrentCell(current_, static_cast<int>(c));
    return;
  }
}

void Table::place_editors() {
  QTableWidget* g = grid();
  if (!g) return;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (!alive(columns_[c])) continue;
    QWidget* w = columns_[c]->widget();
    if (!w || w->parentWidget() != g->viewport()) continue;
    const QRect cell = current_ >= 0 ? g->visualRect(g->model()->index(current_, static_cast<int>(c)))
                                     : QRect();
    if (cell.isEmpty()) {
      w->hide();
    } else {
      w->setGeometry(cell);
      w->show();
    }
    // A field that takes no typing looks like the cells around it: no frame.
    // Set only when it changes: a line edit re-lays itself out on every call.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->hasFrame() == edit->isReadOnly())
      edit->setFrame(!edit->isReadOnly());
  }
}

void Table::show_rows() {
  if (QTableWidget* g = grid()) {
    const QSignalBlocker quiet(g);
    g->setRowCount(count_);
    if (current_ >= 0) {
      g->setCurrentCell(current_, std::max(0, g->currentColumn()));
      g->selectRow(current_);
    } else {
      g->clearSelection();
    }
    // Every row at once at first, up to a screenful; the grid takes the room
    // its window gives it and scrolls beyond.
    const int rows_height = g->horizontalHeader()->sizeHint().height() + 2 * g->frameWidth() + 2;
    const int row = g->verticalHeader()->defaultSectionSize();
    g->setMinimumHeight(rows_height + std::clamp(count_, 1, fewest_rows) * row);
    static_cast<RecordGrid*>(g)->wanted_height = rows_height + std::clamp(count_, 1, visible_rows) * row;
    g->updateGeometry();
    fit_columns();  // the row numbers may have grown a digit
    place_editors();
  }
  // A header with objects of its own is the program's to fill.
  if (header_ && header_->children().empty())
    header_->set_text(QString("%1 / %2").arg(current_ + 1).arg(count_).toStdString());
}

bool Table::key(long virtual_key) {
  put_for(this, event_code::raw, raw_message::key_down, virtual_key);
  return true;
}

int Table::event(const Event& event) {
  switch (event.type) {
    case event_code::redraw:
    case event_code::table_update:
      show_rows();
      break;
    case event_code::show_current:
      if (QTableWidget* g = grid(); g && current_ >= 0)
        g->scrollTo(g->model()->index(current_, 0));
      break;
    case event_code::raw:
      if (event.raw_code == raw_message::key_down && current_ >= 0) {
        if (event.data == virtual_key::page_up || event.data == virtual_key::up)
          move_to(std::max(0, current_ - 1), keyboard_column());
        else if (event.data == virtual_key::page_down || event.data == virtual_key::down)
          move_to(std::min(count_ - 1, current_ + 1), keyboard_column());
      }
      break;
    default:
      break;
  }
  return WindowObject::event(event);
}

}  // namespace kit
