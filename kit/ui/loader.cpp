// Makes objects through the class registry and lays them out in their holder.

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <array>
#include <cmath>

#include "kit/store/object_class.h"
#include "kit/ui/layout.h"
#include "kit/ui/objects.h"
#include "kit/ui/registry.h"

namespace kit {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

template <typename T>
std::unique_ptr<WindowObject> make(const ObjectSpec& spec) {
  return std::make_unique<T>(spec);
}

std::unique_ptr<WindowObject> make_title(const ObjectSpec&) { return std::make_unique<Title>(); }

// A window inside a window (or a group).
std::unique_ptr<WindowObject> make_inner_window(const ObjectSpec& spec) {
  auto window = std::make_unique<Window>(spec.name);
  window->set_title(spec.text);
  build_children(spec.objects, *window, window->widget());
  return window;
}

struct KitClass {
  std::string_view name;
  ObjectMaker maker;
};

// The kit's own classes, which the program's registrations stand in front of.
const std::array<KitClass, 26> kit_classes{{
    {"window", make_inner_window},
    {"title", make_title},
    {"group", make<Group>},
    {"integer", make<Field>},
    {"real", make<Field>},
    {"big_number", make<Field>},
    {"string", make<Field>},
    {"time", make<Field>},
    {"prompt", make<Prompt>},
    {"button", make<Button>},
    {"check_box", make<Button>},
    {"radio_button", make<Button>},
    {"combo_box", make<ListBox>},
    {"vt_list", make<ListBox>},
    {"spin_control", make<SpinControl>},
    {"scroll_bar", make<ScrollBar>},
    {"UIW_SCROLL_BAR", make<ScrollBar>},
    {"table", make<Table>},
    {"UIW_TABLE", make<Table>},
    {"table_record", make<TablePart>},
    {"table_header", make<TablePart>},
    {"menu_bar", make<Menu>},
    {"popup_menu", make<Menu>},
    {"popup_item", make<Item>},
    {"text", make<TextField>},
    {"icon", make<Icon>},
}};

ObjectMaker kit_maker(std::string_view name) {
  for (const KitClass& c : kit_classes)
    if (c.name == name) return c.maker;
  return nullptr;
}

// Objects a holder places itself: entries of lists and menus, a table's parts.
bool holds_own_entries(const ObjectSpec& spec) {
  return spec.class_id == class_id::vt_list || spec.class_id == class_id::combo_box;
}

struct CellSize {
  int width;
  int height;
};

bool all_placed(const std::vector<ObjectSpec>& objects) {
  bool any = false;
  for (const auto& o : objects) {
    if (o.class_id == class_id::menu_bar || o.class_id == class_id::title) continue;
    if (!o.geometry) return false;
    any = true;
  }
  return any;
}

// Each child on the cell grid from its geometry; a menu bar goes on top.
void place_on_grid(const std::vector<ObjectSpec>& specs, WindowObject& parent, QWidget* container) {
  const CellSize cell{cell_width(), cell_height()};
  int top = 0;
  int right = 0;
  int bottom = 0;
  for (const auto& spec : specs) {
    std::unique_ptr<WindowObject> made = make_object(spec);
    if (!made) continue;
    QWidget* w = made->widget();
    if (w) w->setParent(container);
    WindowObject* o = parent.add(std::move(made));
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

// Characters a number field needs for every value of its range.
int range_chars(const std::string& range, bool time) {
  const auto r = parse_range(range);
  if (!r) return time ? 9 : 12;
  auto chars = [](double v) {
    QString t = QString::number(v, 'g', 12);
    return static_cast<int>(t.size());
  };
  return std::max(chars(r->first), chars(r->second)) + (time ? 3 : 0);
}

// In a form a number field is as wide as its range needs and a string with a
// length limit as wide as that (up to 40 characters); other fields take the
// row. Returns whether the width was fitted.
bool fit_width(WindowObject& object) {
  auto* field = dynamic_cast<Field*>(&object);
  WindowObject* spin = nullptr;
  if (auto* s = dynamic_cast<SpinControl*>(&object)) {
    spin = s;
    field = dynamic_cast<Field*>(s->field());
  }
  if (!field || !field->widget()) return false;
  int chars = 0;
  if (field->class_id() == class_id::string)
    chars = field->max_length() > 0 ? std::min(field->max_length(), 40) : 0;
  else
    chars = range_chars(field->range_text(), field->class_id() == class_id::time);
  if (chars == 0) return false;
  QWidget* edit = field->widget();
  const QFontMetrics m(edit->font());
  edit->setFixedWidth(m.horizontalAdvance(QString(chars, '0')) + line_edit_frame());
  if (spin && spin->widget()) spin->widget()->setFixedWidth(spin->widget()->sizeHint().width());
  return true;
}

bool is_field(const ObjectSpec& spec) {
  switch (spec.class_id) {
    case class_id::string: case class_id::integer: case class_id::real:
    case class_id::big_number: case class_id::time: case class_id::combo_box:
    case class_id::spin_control: case class_id::scroll_bar: case class_id::system_scroll_bar:
      return true;
    case class_id::button:
      return spec.class_name == "check_box";
    default:
      return spec.class_id == 0;  // a field of the program's own class
  }
}

// Lays the children out as a form from the top: a prompt and the field after
// it share a row, everything else takes a row of its own at full width, and
// buttons go into one row below them.
void lay_out(const std::vector<ObjectSpec>& specs, WindowObject& parent, QWidget* container) {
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
    if (!made) continue;
    QWidget* w = made->widget();
    if (w) w->setParent(container);
    WindowObject* o = parent.add(std::move(made));
    if (!w) continue;
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      column->setMenuBar(bar);
    } else if (spec.class_name == "button") {
      buttons->addWidget(w);
    } else if (spec.class_id == class_id::prompt && i + 1 < specs.size() && is_field(specs[i + 1])) {
      pending_prompt = w;
    } else if (pending_prompt) {
      rows->addWidget(pending_prompt, row, 0);
      if (fit_width(*o))
        rows->addWidget(w, row++, 1, Qt::AlignLeft);
      else
        rows->addWidget(w, row++, 1);
      pending_prompt = nullptr;
    } else if (fit_width(*o)) {
      rows->addWidget(w, row++, 0, 1, 2, Qt::AlignLeft);
    } else {
      // A table's rows take the room the window has to spare.
      if (spec.class_id == class_id::table) rows->setRowStretch(row, 1);
      rows->addWidget(w, row++, 0, 1, 2);
    }
  }
  rows->setColumnStretch(1, 1);
  if (buttons->count() > 1)
    column->addLayout(buttons);
  else
    delete buttons;
  // Room goes to the objects that grow, a list or a text; without one it stays
  // below them, where a child window area added later (with a stretch of its
  // own) takes it.
  if (rows->expandingDirections() & Qt::Vertical)
    column->setStretchFactor(rows, 1);
  else
    column->addStretch();
}

}  // namespace

void build_children(const std::vector<ObjectSpec>& specs, WindowObject& parent, QWidget* container,
                    Layout layout) {
  if (layout == Layout::grid)
    place_on_grid(specs, parent, container);
  else
    lay_out(specs, parent, container);
}

void build_children(const std::vector<ObjectSpec>& specs, WindowObject& parent,
                    QWidget* container) {
  build_children(specs, parent, container, all_placed(specs) ? Layout::grid : Layout::form);
}

int line_edit_frame() {
  static const int frame = QLineEdit().minimumSizeHint().width();
  return frame;
}

std::string unregistered_class(const std::vector<ObjectSpec>& specs) {
  for (const ObjectSpec& spec : specs) {
    if (!find_object_class_entry(spec.class_name).maker && !kit_maker(spec.class_name))
      return "object " + (spec.name.empty() ? std::string("without a name") : spec.name) +
             " is of class " + spec.class_name + ", which the program has not registered";
    if (holds_own_entries(spec)) continue;
    if (std::string inner = unregistered_class(spec.objects); !inner.empty()) return inner;
  }
  return {};
}

std::unique_ptr<WindowObject> make_object(const ObjectSpec& spec) {
  const ObjectClassEntry entry = find_object_class_entry(spec.class_name);
  ObjectMaker maker = entry.maker ? entry.maker : kit_maker(spec.class_name);
  if (!maker) return nullptr;
  std::unique_ptr<WindowObject> object = maker(spec);
  if (!object) return nullptr;
  if (entry.maker) object->set_table_id(entry.id);
  if (QWidget* w = object->widget()) w->setObjectName(q(spec.name));
  object->command = spec.command;
  if (object->user_function().empty()) object->set_user_function(spec.user_function);
  if (spec.flags) object->set_flags(spec.flags);
  return object;
}

}  // namespace kit
