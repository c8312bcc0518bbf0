// Builds windows and their widgets from the window file.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_source.h"
#include "kit/ui/objects.h"
#include "kit/ui/registry.h"
#include "kit/ui/window_object.h"

namespace kit {

namespace {

// A top-level window: closing it from the title bar becomes a close event in
// the kit's queue, so the program decides what closing means.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window* owner) : owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    post(Event{.type = event_code::close_window, .target = owner_});
  }

 private:
  Window* owner_;
};

QString q(const std::string& s) { return QString::fromStdString(s); }

long number_of(const std::optional<std::string>& text) {
  if (!text) return 0;
  bool ok = false;
  const long v = QString::fromStdString(*text).trimmed().toLong(&ok, 0);
  if (ok) return v;
  return *text == "true" || *text == "yes" ? 1 : 0;
}

bool is_number_field(const std::string& c) {
  return c == "integer" || c == "real" || c == "big_number" || c == "time";
}

bool is_field(const std::string& c) {
  return c == "string" || is_number_field(c) || c == "combo_box" || c == "spin_control" ||
         c == "check_box" || c == "scroll_bar" || c == "UIW_SCROLL_BAR";
}

void build_children(const std::vector<ObjectSpec>& specs, WindowObject* parent, QWidget* container);

// Lists and texts would take any height a layout offers; without a geometry
// they get room for a few lines.
void fit_lines(QWidget* w, const ObjectSpec& spec, int lines) {
  const int height = (spec.geometry && spec.geometry->height > 1 ? spec.geometry->height : lines);
  w->setMinimumHeight(std::min(lines, height) * cell_height() / 2 + 8);
  if (!spec.geometry) w->setMaximumHeight(lines * cell_height());
}

// The program's own class for tables and scroll bars, when it registered one.
template <typename Kind>
std::unique_ptr<Kind> registered(const ObjectSpec& spec) {
  const ObjectClassEntry entry = find_object_class_entry(spec.class_name);
  if (!entry.maker) return nullptr;
  std::unique_ptr<WindowObject> made = entry.maker(spec.name);
  if (!dynamic_cast<Kind*>(made.get())) return nullptr;
  made->set_table_id(entry.id);
  return std::unique_ptr<Kind>(static_cast<Kind*>(made.release()));
}

std::unique_ptr<WindowObject> make_scroll_bar(const ObjectSpec& spec) {
  std::unique_ptr<ScrollBar> bar = registered<ScrollBar>(spec);
  if (!bar) bar = std::make_unique<ScrollBar>(spec.name);
  const bool horizontal = (spec.geometry && spec.geometry->width > spec.geometry->height) ||
                          spec.name.find("HZ") != std::string::npos;
  auto* w = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
  if (!horizontal) w->setMinimumHeight(4 * cell_height());
  bar->set_handle(w);
  if (const auto r = parse_range(spec.range.value_or("")))
    bar->set_scroll(to_long(r->first), to_long(r->second), 10, 1);
  bar->set_value(number_of(spec.value));
  return bar;
}

// A table: the list of its records on the left; the header and the record,
// whose children show the current record, on the right.
std::unique_ptr<WindowObject> make_table(const ObjectSpec& spec) {
  std::unique_ptr<Table> table = registered<Table>(spec);
  if (!table) table = std::make_unique<Table>(spec.name);
  auto* frame = new QGroupBox(q(spec.text));
  table->set_handle(frame);
  auto* row = new QHBoxLayout(frame);
  auto* rows = new QListWidget;
  rows->setObjectName("kit_rows");
  rows->setFixedWidth(6 * cell_width() + 24);
  fit_lines(rows, spec, 4);
  row->addWidget(rows);
  auto* right = new QVBoxLayout;
  row->addLayout(right, 1);

  auto part_spec = [&](const char* class_name, int id) {
    for (const auto& o : spec.objects)
      if (o.class_name == class_name) return o;
    ObjectSpec made;
    made.class_name = class_name;
    made.class_id = id;
    return made;
  };
  WindowObject* parts[2] = {nullptr, nullptr};
  int i = 0;
  for (const ObjectSpec& part : {part_spec("table_header", class_id::table_header),
                                 part_spec("table_record", class_id::table_record)}) {
    auto object = std::make_unique<WindowObject>(part.class_id, part.class_name, part.name);
    // A header shows the record number itself unless the file gives it objects.
    QWidget* w = part.class_id == class_id::table_header && part.objects.empty()
                     ? new QLabel
                     : new QWidget;
    w->setObjectName(q(part.name));
    w->setParent(frame);
    object->set_handle(w);
    object->set_user_function(part.user_function.empty() ? spec.user_function : part.user_function);
    right->addWidget(w);
    connect_object(*object);
    parts[i] = table->add(std::move(object));
    if (!part.objects.empty()) build_children(part.objects, parts[i], w);
    ++i;
  }
  right->addStretch();
  // The count from the file is set before the parts are handed over: nothing
  // is sent to a window still being made.
  table->set_record_count(
      static_cast<int>(std::clamp<long>(number_of(spec.value), 0, Table::max_records)));
  table->set_parts(parts[1], parts[0]);
  return table;
}

// A spin control: its field, then the arrows that ask the field to step.
std::unique_ptr<WindowObject> make_spin_control(const ObjectSpec& spec) {
  auto spin = std::make_unique<SpinControl>(spec.class_id, spec.class_name, spec.name);
  auto* w = new QWidget;
  spin->set_handle(w);
  auto* box = new QHBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  for (int direction : {1, -1}) {
    auto* arrow = new QToolButton;
    arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setObjectName(direction > 0 ? "kit_up" : "kit_down");
    arrow->setFocusPolicy(Qt::NoFocus);
    box->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked, [w, direction] {
      auto* s = dynamic_cast<SpinControl*>(object_of(w));
      if (WindowObject* f = s ? s->field() : nullptr)
        post(Event{.type = event_code::spin_step, .raw_code = raw_message::left_release,
                   .data = direction, .target = f});
    });
  }
  ObjectSpec field;
  if (!spec.objects.empty()) {
    field = spec.objects.front();
  } else {
    field.class_name = "integer";
    field.class_id = class_id::integer;
    field.value = spec.value;
    field.range = spec.range;
    field.user_function = spec.user_function;
  }
  spin->add(make_object(field));
  return spin;
}

std::unique_ptr<WindowObject> make_list(const ObjectSpec& spec) {
  auto list = std::make_unique<ListBox>(spec.class_id, spec.class_name, spec.name);
  if (spec.class_name == "combo_box") {
    list->set_handle(new QComboBox);
  } else {
    auto* w = new QListWidget;
    fit_lines(w, spec, 5);
    list->set_handle(w);
  }
  // Entries are rows of the list's widget, whatever class the file gives them.
  for (const auto& entry : spec.objects) {
    auto item = std::make_unique<Item>(entry.class_id, entry.class_name, entry.name, entry.text,
                                       number_of(entry.value));
    item->set_user_function(entry.user_function);
    item->command = entry.command;
    list->add(std::move(item));
  }
  if (find_compare_function(spec.user_function)) list->sort(spec.user_function);
  return list;
}

std::unique_ptr<WindowObject> make_menu(const ObjectSpec& spec) {
  auto menu = std::make_unique<Menu>(spec.class_id, spec.class_name, spec.name);
  if (spec.class_name == "menu_bar")
    menu->set_handle(new QMenuBar);
  else
    menu->set_handle(new QMenu(q(spec.text)));
  for (const auto& child : spec.objects) menu->add(make_object(child));
  return menu;
}

std::unique_ptr<WindowObject> make_plain(const ObjectSpec& spec) {
  const std::string& c = spec.class_name;
  std::unique_ptr<WindowObject> object;
  QWidget* w = nullptr;
  if (is_number_field(c) || c == "string") {
    auto field = std::make_unique<Field>(spec.class_id, spec.class_name, spec.name);
    field->set_range(spec.range.value_or(""));
    auto* edit = new QLineEdit(q(spec.value.value_or(spec.text)));
    if (c != "string") edit->setAlignment(Qt::AlignRight);
    w = edit;
    object = std::move(field);
  } else {
    object = std::make_unique<WindowObject>(spec.class_id, spec.class_name, spec.name);
    if (c == "prompt") {
      auto* label = new QLabel(q(spec.text));
      if (spec.value) label->setText(q(*spec.value));
      w = label;
    } else if (c == "button") {
      w = new QPushButton(q(spec.text));
    } else if (c == "check_box" || c == "radio_button") {
      QAbstractButton* b = c == "check_box" ? static_cast<QAbstractButton*>(new QCheckBox(q(spec.text)))
                                            : new QRadioButton(q(spec.text));
      b->setChecked(number_of(spec.value) != 0);
      w = b;
    } else if (c == "group") {
      w = new QGroupBox(q(spec.text));
    } else if (c == "text") {
      auto* text = new QPlainTextEdit(q(spec.value.value_or(spec.text)));
      fit_lines(text, spec, 4);
      w = text;
    } else {
      w = new QWidget;
    }
  }
  object->set_handle(w);
  if (c == "group" && !spec.objects.empty()) build_children(spec.objects, object.get(), w);
  return object;
}

struct CellSize {
  int width;
  int height;
};

bool all_placed(const std::vector<ObjectSpec>& objects) {
  bool any = false;
  for (const auto& o : objects) {
    if (o.class_name == "menu_bar" || o.class_name == "title") continue;
    if (!o.geometry) return false;
    any = true;
  }
  return any;
}

// Each child on the cell grid from its geometry; a menu bar goes on top.
void place_on_grid(const std::vector<ObjectSpec>& specs, WindowObject* parent, QWidget* container) {
  const CellSize cell{cell_width(), cell_height()};
  int top = 0;
  int right = 0;
  int bottom = 0;
  for (const auto& spec : specs) {
    std::unique_ptr<WindowObject> made = make_object(spec);
    QWidget* w = made->widget();
    if (w) w->setParent(container);
    WindowObject* o = parent->add(std::move(made));
    if (auto* bar = qobject_cast<QMenuBar*>(o->widget())) {
      bar->adjustSize();
      bar->setGeometry(0, 0, container->width(), bar->sizeHint().height());
      top = bar->sizeHint().height();
      continue;
    }
    if (!spec.geometry || !w) continue;
    const Geometry& g = *spec.geometry;
    const QRect r(g.column * cell.width, top + g.line * cell.height,
                  std::max(1, g.width) * cell.width, std::max(1, g.height) * cell.height);
    w->setGeometry(r);
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  }
  container->setMinimumSize(right + cell.width, bottom + cell.height);
}

// Lays the children out by themselves: a prompt and the field after it share a
// row, everything else takes a row of its own at full width, and buttons go
// into one row at the bottom.
void lay_out(const std::vector<ObjectSpec>& specs, WindowObject* parent, QWidget* container) {
  auto* column = new QVBoxLayout(container);
  auto* rows = new QGridLayout;
  column->addLayout(rows);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  int row = 0;
  QWidget* pending_prompt = nullptr;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const ObjectSpec& spec = specs[i];
    std::unique_ptr<WindowObject> made = make_object(spec);
    QWidget* w = made->widget();
    if (w) w->setParent(container);
    parent->add(std::move(made));
    if (!w) continue;
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      column->setMenuBar(bar);
    } else if (spec.class_name == "button") {
      buttons->addWidget(w);
    } else if (spec.class_name == "prompt" && i + 1 < specs.size() &&
               is_field(specs[i + 1].class_name)) {
      pending_prompt = w;
    } else if (pending_prompt) {
      rows->addWidget(pending_prompt, row, 0);
      rows->addWidget(w, row++, 1);
      pending_prompt = nullptr;
    } else {
      rows->addWidget(w, row++, 0, 1, 2);
    }
  }
  rows->setColumnStretch(1, 1);
  if (buttons->count() > 1)
    column->addLayout(buttons);
  else
    delete buttons;
}

void build_children(const std::vector<ObjectSpec>& specs, WindowObject* parent,
                    QWidget* container) {
  if (all_placed(specs))
    place_on_grid(specs, parent, container);
  else
    lay_out(specs, parent, container);
}

}  // namespace

std::unique_ptr<WindowObject> make_object(const ObjectSpec& spec) {
  const std::string& c = spec.class_name;
  std::unique_ptr<WindowObject> object;
  if (c == "title") {
    object = std::make_unique<Title>();
  } else if (c == "popup_item") {
    object = std::make_unique<Item>(spec.class_id, c, spec.name, spec.text, number_of(spec.value));
  } else if (c == "combo_box" || c == "vt_list") {
    object = make_list(spec);
  } else if (c == "menu_bar" || c == "popup_menu") {
    object = make_menu(spec);
  } else if (c == "table" || c == "UIW_TABLE") {
    object = make_table(spec);
  } else if (c == "scroll_bar" || c == "UIW_SCROLL_BAR") {
    object = make_scroll_bar(spec);
  } else if (c == "spin_control") {
    object = make_spin_control(spec);
  } else {
    object = make_plain(spec);
  }
  if (QWidget* w = object->widget()) w->setObjectName(q(spec.name));
  object->command = spec.command;
  if (object->user_function().empty()) object->set_user_function(spec.user_function);
  if (spec.flags) object->set_flags(spec.flags);
  connect_object(*object);
  return object;
}

std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name) {
  const WindowSpec* spec = storage.error() == StorageError::none ? storage.window(name) : nullptr;
  auto window = spec ? std::make_unique<Window>(spec->name, spec->class_id, spec->class_name)
                     : std::make_unique<Window>(std::string(name));
  auto* widget = new WindowWidget(window.get());
  widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  window->set_handle(widget);
  connect_object(*window);
  if (!spec) {
    window->set_status(status::not_loaded);
    return window;
  }
  window->set_flags(spec->flags);
  window->set_title(spec->title);
  window->set_help_topic(spec->help);
  if (std::none_of(spec->objects.begin(), spec->objects.end(),
                   [](const ObjectSpec& o) { return o.class_name == "title"; }))
    window->add(std::make_unique<Title>());
  build_children(spec->objects, window.get(), widget);
  if (spec->geometry)
    widget->resize(spec->geometry->width * cell_width(), spec->geometry->height * cell_height());
  return window;
}

}  // namespace kit
