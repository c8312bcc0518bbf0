// Builds windows and their widgets from the window file.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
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
    if (auto* app = Application::current())
      app->events().put(Event{.type = event_code::close_window, .target = owner_});
  }

 private:
  Window* owner_;
};

void post_command(WindowObject* object, int command) {
  if (command == 0) return;
  if (auto* app = Application::current())
    app->events().put(Event{.type = command, .target = object->window()});
}

QString q(const std::string& s) { return QString::fromStdString(s); }

QWidget* make_widget(const ObjectSpec& spec, WindowObject* object) {
  const std::string& c = spec.class_name;
  if (c == "prompt" || c == "title") return new QLabel(q(spec.text));
  if (c == "string" || c == "integer" || c == "real" || c == "big_number" || c == "time") {
    auto* edit = new QLineEdit(q(spec.value.value_or(spec.text)));
    return edit;
  }
  if (c == "button") {
    auto* b = new QPushButton(q(spec.text));
    const int command = spec.command;
    QObject::connect(b, &QPushButton::clicked, [object, command] { post_command(object, command); });
    return b;
  }
  if (c == "check_box") return new QCheckBox(q(spec.text));
  if (c == "radio_button") return new QRadioButton(q(spec.text));
  if (c == "group") return new QGroupBox(q(spec.text));
  if (c == "combo_box") {
    auto* box = new QComboBox;
    for (const auto& item : spec.objects) box->addItem(q(item.text));
    return box;
  }
  if (c == "vt_list") {
    auto* list = new QListWidget;
    for (const auto& item : spec.objects) list->addItem(q(item.text));
    return list;
  }
  if (c == "spin_control") return new QSpinBox;
  if (c == "scroll_bar" || c == "UIW_SCROLL_BAR") return new QScrollBar(Qt::Vertical);
  if (c == "table" || c == "UIW_TABLE") {
    auto* table = new QTableWidget;
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
  }
  if (c == "text") return new QPlainTextEdit(q(spec.text));
  if (c == "menu_bar") return new QMenuBar;
  return new QWidget;  // records and headers: plain containers
}

// Children of a combo box or list are entries of their parent's widget.
bool entries_of(const ObjectSpec& spec) {
  return spec.class_name == "combo_box" || spec.class_name == "vt_list";
}

struct CellSize {
  int width;
  int height;
};

CellSize cell_size(const QWidget* w) {
  const QFontMetrics m(w->font());
  return {m.averageCharWidth(), m.height() + 6};
}

bool all_placed(const std::vector<ObjectSpec>& objects) {
  if (objects.empty()) return false;
  for (const auto& o : objects)
    if (!o.geometry && o.class_name != "menu_bar") return false;
  return true;
}

void build_children(const std::vector<ObjectSpec>& specs, WindowObject* parent,
                    QWidget* container);

// Menus are Qt objects of their own, not widgets in a layout.
void build_menu(const ObjectSpec& spec, WindowObject* parent, QObject* into) {
  auto object = std::make_unique<WindowObject>(spec.class_id, spec.class_name, spec.name);
  object->flags = spec.flags;
  WindowObject* o = parent->add(std::move(object));
  if (spec.class_name == "popup_menu") {
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(into))
      menu = bar->addMenu(q(spec.text));
    else if (auto* parent_menu = qobject_cast<QMenu*>(into))
      menu = parent_menu->addMenu(q(spec.text));
    o->set_handle(menu);
    for (const auto& child : spec.objects) build_menu(child, o, menu);
    return;
  }
  QAction* action = nullptr;
  if (auto* bar = qobject_cast<QMenuBar*>(into))
    action = bar->addAction(q(spec.text));
  else if (auto* menu = qobject_cast<QMenu*>(into))
    action = menu->addAction(q(spec.text));
  if (!action) return;
  o->set_handle(action);
  const int command = spec.command;
  QObject::connect(action, &QAction::triggered, [o, command] { post_command(o, command); });
}

WindowObject* build_object(const ObjectSpec& spec, WindowObject* parent, QWidget* container) {
  auto object = std::make_unique<WindowObject>(spec.class_id, spec.class_name, spec.name);
  object->flags = spec.flags;
  WindowObject* o = parent->add(std::move(object));
  QWidget* w = make_widget(spec, o);
  w->setObjectName(q(spec.name));
  w->setParent(container);
  o->set_handle(w);
  if (auto* bar = qobject_cast<QMenuBar*>(w)) {
    for (const auto& child : spec.objects) build_menu(child, o, bar);
  } else if (entries_of(spec)) {
    for (const auto& child : spec.objects)
      o->add(std::make_unique<WindowObject>(child.class_id, child.class_name, child.name));
  } else if (!spec.objects.empty()) {
    build_children(spec.objects, o, w);
  }
  return o;
}

// Places each child on the cell grid from its geometry.
void place_on_grid(const std::vector<ObjectSpec>& specs, WindowObject* parent, QWidget* container) {
  const CellSize cell = cell_size(container);
  int right = 0;
  int bottom = 0;
  for (const auto& spec : specs) {
    WindowObject* o = build_object(spec, parent, container);
    if (!spec.geometry) continue;  // a menu bar
    const Geometry& g = *spec.geometry;
    const QRect r(g.column * cell.width, g.line * cell.height, std::max(1, g.width) * cell.width,
                  std::max(1, g.height) * cell.height);
    o->widget()->setGeometry(r);
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  }
  container->setMinimumSize(right + cell.width, bottom + cell.height);
}

bool is_field(const std::string& c) {
  return c == "string" || c == "integer" || c == "real" || c == "big_number" || c == "time" ||
         c == "combo_box" || c == "spin_control" || c == "check_box";
}

bool is_button(const std::string& c) { return c == "button"; }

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
    WindowObject* o = build_object(spec, parent, container);
    QWidget* w = o->widget();
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      column->setMenuBar(bar);
    } else if (is_button(spec.class_name)) {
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
  if (buttons->count() > 1) column->addLayout(buttons);
  else delete buttons;
}

void build_children(const std::vector<ObjectSpec>& specs, WindowObject* parent,
                    QWidget* container) {
  if (all_placed(specs))
    place_on_grid(specs, parent, container);
  else
    lay_out(specs, parent, container);
}

}  // namespace

std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name) {
  const WindowSpec* spec = storage.error() == StorageError::none ? storage.window(name) : nullptr;
  auto window = spec ? std::make_unique<Window>(spec->name, spec->class_id, spec->class_name)
                     : std::make_unique<Window>(std::string(name));
  auto* widget = new WindowWidget(window.get());
  widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  window->set_handle(widget);
  if (!spec) {
    window->status |= status::not_loaded;
    return window;
  }
  window->flags = spec->flags;
  window->set_title(spec->title);
  window->set_help_topic(spec->help);
  build_children(spec->objects, window.get(), widget);
  if (spec->geometry) {
    const CellSize cell = cell_size(widget);
    widget->resize(spec->geometry->width * cell.width, spec->geometry->height * cell.height);
  }
  return window;
}

}  // namespace kit
