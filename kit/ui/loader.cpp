// Makes objects through the class registry and lays them out in their holder.

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <array>
#include <cmath>
#include <utility>

#include "kit/store/object_class.h"
#include "kit/ui/layout.h"
#include "kit/ui/objects.h"
#include "kit/ui/registry.h"
#include "kit/ui/spec_values.h"
#include "kit/ui/table.h"

namespace kit {

namespace {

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

// A window's fields, scrolled inside it when the window is smaller than they
// are, so that its buttons and the lines below the fields stay in view. It
// asks for the room the fields need whole, and never scrolls sideways.
class FieldArea : public QScrollArea {
 public:
  FieldArea() {
    setObjectName("kit_fields");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the keyboard is for the fields
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  QSize sizeHint() const override {
    return widget() ? widget()->sizeHint().expandedTo(minimumSizeHint()) : QScrollArea::sizeHint();
  }
  // Fields shown, hidden or grown change what the area asks for.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, e);
  }
  // As wide as the fields at their narrowest beside a scroll bar; a few
  // lines high in a child window, which the main window's area may hold
  // smaller than its fields, else as high as the fields.
  QSize minimumSizeHint() const override {
    if (!widget()) return QScrollArea::minimumSizeHint();
    const QSize fields = widget()->minimumSizeHint();
    bool child_window = false;
    for (const QWidget* w = parentWidget(); w && !child_window; w = w->parentWidget())
      child_window = qobject_cast<const QMdiSubWindow*>(w) != nullptr;
    return {fields.width() + verticalScrollBar()->sizeHint().width(),
            child_window ? std::min(fields.height(), 4 * cell_height()) : fields.height()};
  }
};

// The objects after the last field, when they are only text: they stay in
// view beside the buttons. Their first index; specs.size() when there are none.
std::size_t footer_start(const std::vector<ObjectSpec>& specs) {
  std::size_t start = specs.size();
  const auto text_or_button = [](const ObjectSpec& o) {
    return o.class_id == class_id::prompt || o.class_name == "button";
  };
  while (start > 0 && text_or_button(specs[start - 1])) --start;
  while (start < specs.size() && specs[start].class_id != class_id::prompt) ++start;
  return start;
}

// One row of a form: a field with its prompt beside it, or an object across
// the row.
struct FormRow {
  QWidget* prompt = nullptr;
  QWidget* object = nullptr;
  bool fitted = false;  // the object keeps its own width
  bool table = false;   // its rows take the room to spare
  bool grows = false;   // it scrolls, and could use more height: a table, list or text
  int height() const {
    return std::max(prompt ? prompt->sizeHint().height() : 0, object->sizeHint().height());
  }
};

// A window's form is no taller than this many lines while it can be laid out
// in two columns; taller ones scroll.
constexpr int form_column_lines = 22;

// The rows in columns side by side: two when they are taller than a column
// may be and none of them could use more height, else one. The rows keep
// their order, down the first column, then down the second.
QLayout* lay_out_rows(const std::vector<FormRow>& rows, bool in_window) {
  int total = 0;
  bool any_grows = false;
  for (const FormRow& r : rows) {
    total += r.height();
    any_grows = any_grows || r.grows;
  }
  const bool split = in_window && !any_grows && total > form_column_lines * cell_height();
  auto* columns = new QHBoxLayout;
  columns->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  columns->addLayout(grid, 1);
  int row = 0;
  int height = 0;
  for (const FormRow& r : rows) {
    if (split && columns->count() == 1 && row > 0 && 2 * (height + r.height() / 2) > total) {
      grid->setColumnStretch(1, 1);
      columns->addSpacing(2 * cell_width());
      grid = new QGridLayout;
      columns->addLayout(grid, 1);
      // Each column's rows keep to its top, whatever the other's height.
      for (int i = 0; i < columns->count(); ++i)
        if (QLayout* laid = columns->itemAt(i)->layout()) columns->setAlignment(laid, Qt::AlignTop);
      row = 0;
    }
    height += r.height();
    const Qt::Alignment align = r.fitted ? Qt::AlignLeft : Qt::Alignment();
    if (r.prompt) {
      grid->addWidget(r.prompt, row, 0);
      grid->addWidget(r.object, row, 1, align);
    } else {
      grid->addWidget(r.object, row, 0, 1, 2, align);
    }
    if (r.table) grid->setRowStretch(row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return columns;
}

// Lays the children out as a form from the top: a prompt and the field after
// it share a row, everything else takes a row of its own at full width, and
// buttons go into one row below them. In a window the rows scroll, the text
// lines after the last field and the buttons stay below them.
void lay_out(const std::vector<ObjectSpec>& specs, WindowObject& parent, QWidget* container) {
  auto* column = new QVBoxLayout(container);
  FieldArea* area = nullptr;
  QWidget* fields = container;
  if (parent.as_window()) {
    // In place before any field is made: the fields come in the window's tab order as made.
    area = new FieldArea;
    fields = new QWidget;
    fields->setObjectName("kit_field_rows");
    area->setWidget(fields);
    column->addWidget(area);
  }
  std::vector<FormRow> rows;
  auto* footer = new QVBoxLayout;
  const std::size_t footer_from = area ? footer_start(specs) : specs.size();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QWidget* pending_prompt = nullptr;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const ObjectSpec& spec = specs[i];
    std::unique_ptr<WindowObject> made = make_object(spec);
    if (!made) continue;
    QWidget* w = made->widget();
    const bool below = spec.class_name == "button" || i >= footer_from;
    if (w) w->setParent(below || qobject_cast<QMenuBar*>(w) ? container : fields);
    WindowObject* o = parent.add(std::move(made));
    if (!w) continue;
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      column->setMenuBar(bar);
    } else if (spec.class_name == "button") {
      buttons->addWidget(w);
    } else if (below) {
      footer->addWidget(w);
    } else if (spec.class_id == class_id::prompt && i + 1 < specs.size() && is_field(specs[i + 1])) {
      pending_prompt = w;
    } else {
      const bool fitted = fit_width(*o);
      const bool scrolls = qobject_cast<QAbstractScrollArea*>(w) || w->findChild<QAbstractScrollArea*>();
      rows.push_back({.prompt = std::exchange(pending_prompt, nullptr),
                      .object = w,
                      .fitted = fitted,
                      .table = spec.class_id == class_id::table,
                      .grows = scrolls});
    }
  }
  QLayout* laid = lay_out_rows(rows, area != nullptr);
  const bool rows_grow = laid->expandingDirections() & Qt::Vertical;
  if (area) {
    auto* top = new QVBoxLayout(fields);
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(laid);
    // Rows that do not grow keep to the top of the area.
    if (!rows_grow) top->addStretch();
    area->setSizePolicy(QSizePolicy::Preferred,
                        rows_grow ? QSizePolicy::Expanding : QSizePolicy::Preferred);
  } else {
    column->insertLayout(0, laid);
  }
  if (footer->count() > 0)
    column->addLayout(footer);
  else
    delete footer;
  if (buttons->count() > 1)
    column->addLayout(buttons);
  else
    delete buttons;
  // Room goes to the objects that grow, a list or a text; without one it stays
  // below them, where a child window area added later (with a stretch of its
  // own) takes it.
  if (rows_grow && area)
    column->setStretchFactor(area, 1);
  else if (rows_grow)
    column->setStretchFactor(laid, 1);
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
