/*
 * Links the codeplug's tables to the kit's table objects in data windows. C_TABLE is the shown
 * table: it is made from a registry of makers keyed by object name, and it adds and deletes rows
 * on the add_row and delete_row events, with the conventional personality list handled through the
 * codeplug and the main window. C_BIND_TABLE binds one table record to its shown table: it fills
 * the grid from the stored rows, loads the current row into the column fields, sets their flags,
 * stores each cell entry through the item's checks and shows the range lines. print_table and its
 * helpers write a table to a line output in columns. The skip_ flag, set through delete_row, makes
 * handle_event pass over the next column leave.
 */
#include "editor/table_field.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_ids.h"
#include "codeplug/text_codec.h"
#include "codeplug/unit_tables.h"
#include "codeplug/window_table.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/field_text.h"
#include "editor/line_output.h"
#include "editor/main_window_link.h"
#include "editor/text_fields.h"
#include "kit/store/object_class.h"
#include "kit/ui/event_manager.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "services/padding.h"

namespace {

// Window ids looked up with find_window_by_id: the address book window and the announcement own
// groups window.
constexpr int ADDRESS_BOOK_WINDOW = 20201;
constexpr int ANN_OWN_GROUPS_WINDOW = 20118;

// The table makers by object name. std::less<> lets a string_view find a key without building a
// std::string. The map is a function-local static, so it exists before any registration runs.
std::map<std::string, TABLE_CLASS_MAKER, std::less<>>& table_classes() {
  static std::map<std::string, TABLE_CLASS_MAKER, std::less<>> classes;
  return classes;
}

// Only a record that is found and is a column counts. Any other name gives nullptr, which callers
// take as "not a column field".
FIELD_DEF* column_record(const kit::WindowObject& field) {
  FIELD_DEF* record = find_field_by_name(field.name());
  return !is_not_found(record) && record->is_column() ? record : nullptr;
}

// A text longer than the 63 characters the buffer holds is cut off by snprintf.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string binary_digits(long value) { return byte_text(value, 2, 9); }

// An item named "WFB_<n>" gives n; any other name, or no item, gives -1. A suffix with no leading
// digits gives 0, as strtol does.
long choice_value(const kit::WindowObject* item) {
  if (!item || item->name().rfind("WFB_", 0) != 0) return -1;
  return std::strtol(item->name().c_str() + 4, nullptr, 10);
}

// Returns a reference, so a message that does not exist yields a lasting static empty string
// rather than a temporary.
const std::string& message(int number) {
  static const std::string none;
  const std::string* text = message_text(number);
  return text ? *text : none;
}

// The personality in list row `row` is conventional.
bool conventional_row(int row) {
  // Personalities are numbered from 1, list rows from 0.
  C_CP_PERSONALITY* personality = current_codeplug().personality(row + 1);
  return personality && personality->kind == CONVENTIONAL_KIND;
}

// A text cell as it is shown; the personality list's first column names each personality's kind.
std::string cell_string(int table, C_CP_TABLE& rows, int row, int column) {
  // The first column of the personality list shows message 163 for a conventional personality and
  // 162 otherwise, not what the cell stores.
  if (table == F_MPTCONVENTIONAL_PERSONALITY && column == 0) return message(conventional_row(row) ? 163 : 162);
  return codeplug_to_utf8(rows.get_cell_string(row, column));
}

// Delivered at once through target.event, not queued, so the target has handled it when send
// returns.
void send(kit::WindowObject& target, int type, long data = 0) {
  kit::Event event;
  event.type = type;
  event.data = data;
  event.target = &target;
  target.event(event);
}

// nullptr when the object's window is not a data window.
C_MAIN_WINDOW_LINK* main_window_of(kit::WindowObject& object) {
  auto* window = dynamic_cast<C_DATA_WINDOW*>(object.window());
  return window ? window->main_window() : nullptr;
}

// A cell's value as its column shows it.
std::string printed_cell(const FIELD_DEF& record, C_CP_TABLE& rows, kit::WindowObject& field, int row) {
  // Callers pass only fields whose column_record is not null. Frequencies are stored in Hz and
  // printed in MHz: 851012500 gives "851.01250 MHz". A choice prints its item's text, or the bare
  // number when no "WFB_" item matches.
  const FIELD_DEF& column = *column_record(field);
  const int col = column.link();
  switch (column.kind) {
    case FIELD_KIND_INTEGER: return std::to_string(rows.get_cell_value(row, col));
    case FIELD_KIND_STRING: return cell_string(record.number, rows, row, col);
    case FIELD_KIND_FREQUENCY:
      return format("%.5f MHz", static_cast<double>(rows.get_cell_value(row, col)) * 0.000001);
    case FIELD_KIND_CHOICE: {
      const long value = rows.get_cell_value(row, col);
      const kit::WindowObject* item = field.find("WFB_" + std::to_string(value));
      return item ? item->text() : std::to_string(value);
    }
    case FIELD_KIND_BINARY_BYTE: return binary_digits(rows.get_cell_value(row, col));
    default: return message(104);
  }
}

// One printed table. The rows are in codeplug order, and each holds its cells in the order of the
// headings.
struct PRINTED_TABLE {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;  // a text for each heading
};

// Blanks between two columns.
constexpr std::size_t COLUMN_GAP = 2;

// The headings and the numbered rows: each column as wide as its widest text,
// the row number before them. Columns stay on one line while the output's
// line holds them; the rest go on lines of their own, indented as the first.
void print_laid_out(const PRINTED_TABLE& table, C_LINE_OUTPUT& output) {
  // The row numbers take the left margin: at least 3 places, or the digits of the row count plus
  // one, so 1200 rows give an indent of 5.
  const std::size_t indent = std::max<std::size_t>(3, std::to_string(table.rows.size()).size() + 1);
  const std::size_t columns = table.headings.size();
  std::vector<std::size_t> start(columns);
  std::vector<std::size_t> line_of(columns);
  std::size_t at = indent;
  std::size_t lines = 1;
  // Example with a line width of 40 and an indent of 3: columns 10, 12 and 15 wide start at 3 and
  // 15, and then, since 29 + 15 passes 40, at 3 on a second line. The at > indent test puts a
  // column wider than the line alone on its own line instead of leaving an empty line.
  for (std::size_t c = 0; c < columns; ++c) {
    std::size_t width = character_count(table.headings[c]);
    for (const auto& cells : table.rows) width = std::max(width, character_count(cells[c]));
    if (at > indent && at + width > output.line_width()) {
      ++lines;
      at = indent;
    }
    start[c] = at;
    line_of[c] = lines - 1;
    at += width + COLUMN_GAP;
  }
  // Each record, the headings included, takes as many lines as the layout has. The row number sits
  // at position 0 of the first line only. A line whose cells are all empty texts is not printed.
  auto print = [&](const std::string& number, const std::vector<std::string>& texts) {
    for (std::size_t line = 0; line < lines; ++line) {
      std::vector<PRINT_CELL> cells;
      if (line == 0) cells.push_back(PRINT_CELL{0, number});
      for (std::size_t c = 0; c < columns; ++c)
        if (line_of[c] == line) cells.push_back(PRINT_CELL{start[c], texts[c]});
      if (std::any_of(cells.begin(), cells.end(), [](const PRINT_CELL& cell) { return !cell.text.empty(); }))
        output.print_columns(cells);
    }
  };
  output.new_line();
  print("", table.headings);
  output.new_line();
  for (std::size_t row = 0; row < table.rows.size(); ++row) print(std::to_string(row + 1), table.rows[row]);
  output.new_line();
}

}  // namespace

// C_TABLE

void register_table_class(std::string_view object_name, TABLE_CLASS_MAKER maker) {
  // A null maker removes the name's entry. Any other maker replaces the entry or adds it.
  auto& classes = table_classes();
  if (maker)
    classes.insert_or_assign(std::string(object_name), maker);
  else if (auto found = classes.find(object_name); found != classes.end())
    classes.erase(found);
}

std::unique_ptr<kit::WindowObject> C_TABLE::make(const kit::ObjectSpec& spec) {
  const auto& classes = table_classes();
  // A registered name gets its own maker's object; any other name gets a plain C_TABLE.
  if (auto found = classes.find(spec.name); found != classes.end()) return found->second(spec);
  return std::make_unique<C_TABLE>(spec);
}

// Only blanks the header's prompt, and only when there are no records. A nonzero count leaves the
// prompt's text as the binding last set it.
void C_TABLE::show_record_count() {
  if (!header() || !header()->first_child()) return;
  kit::WindowObject* prompt = header()->first_child();
  if (prompt->class_id() == kit::class_id::prompt && record_count() == 0) prompt->set_text("");
}

int C_TABLE::event(const kit::Event& event) {
  switch (event.type) {
    case edit_event::table_refresh:
      // The binding's constructor gives an empty table one placeholder record and posts this
      // event, so the record deleted here is that placeholder. With no record, nothing happens.
      if (record_count() >= 1) {
        delete_record(0);
        send(*this, kit::event_code::redraw);
        show_record_count();
      }
      return 0;
    case table_event::record_count:
      show_record_count();
      return 0;
    case edit_event::add_row:
    case edit_event::delete_row: {
      FIELD_DEF* record = find_field_by_name(name());
      if (is_not_found(record)) return 0;
      // The cell being edited is taken first; one it refuses keeps the keyboard and the rows stay.
      if (auto* window = dynamic_cast<C_DATA_WINDOW*>(this->window()); window && window->return_to_refused_entry())
        return 0;
      // A cell entry that take_entry refuses stops the add or delete before any row changes.
      if (!take_entry()) return 0;
      const bool locked = field_locked(*record);
      // A full personality list only says so: nothing else happens.
      if (!locked && event.type == edit_event::add_row && record->number == F_MPTCONVENTIONAL_PERSONALITY &&
          !current_codeplug().room_for_personality()) {
        show_message(160, 0);
        return 0;
      }
      // Read before the rows change, so that after a delete the keyboard goes back to the same
      // column.
      const int column = keyboard_column();
      if (!locked && record->number == F_MPTCONVENTIONAL_PERSONALITY)
        if (auto* window = dynamic_cast<C_DATA_WINDOW*>(this->window())) window->keep_before_list_change();
      // A locked table changes nothing, but the field callback and the range lines below still
      // run.
      const bool changed =
          !locked && (event.type == edit_event::add_row ? add_row(*record) : delete_row(*record));
      if (changed) {
        if (auto* binding = dynamic_cast<C_BIND_TABLE*>(record->binding)) binding->fill_rows();
        post_to_window(*this, edit_event::modified);
        // A new row is filled from its first cell; after a delete the user
        // goes on where the row that took its place is.
        give_keyboard(event.type == edit_event::add_row ? 0 : column);
      }
      // Runs whether or not a row changed.
      run_field_callback(*this, event, *record);
      // The range lines tell of the cell the keyboard is in now, in the row it shows.
      if (auto* binding = dynamic_cast<C_BIND_TABLE*>(record->binding))
        binding->show_keyboard_range();
      else
        show_field_range(*this, "", "", "");
      return 0;
    }
    default:
      return kit::Table::event(event);
  }
}

bool C_TABLE::add_row(FIELD_DEF& record) {
  // A record with no item, or whose item is not a table, adds nothing.
  C_CP_TABLE* rows = record.item() ? record.item()->as_table() : nullptr;
  if (!rows) return false;
  // For the personality list, list_changed is set, the main window's delete command is enabled and
  // its display is updated even when no row could be added. Only after that does a failed add
  // return false.
  if (record.number == F_MPTCONVENTIONAL_PERSONALITY) {
    C_CODEPLUG& cp = current_codeplug();
    cp.list_changed = 1;
    const bool added = add_mpt_conventional_row(record, *this) != 0;
    if (C_MAIN_WINDOW_LINK* link = main_window_of(*this)) {
      link->enable_personality_delete(true);
      link->update_personality_display();
    }
    if (!added) return false;
  } else if (!rows->add_row()) {
    return false;
  }
  // The new record goes after the last one, matching the row the codeplug added at the end.
  insert_record(record_count());
  send(*this, kit::event_code::table_update);
  send(*this, kit::event_code::show_current);
  show_record_count();
  send(*this, kit::event_code::redraw);
  return true;
}

bool C_TABLE::delete_row(FIELD_DEF& record) {
  C_CP_TABLE* rows = record.item() ? record.item()->as_table() : nullptr;
  // current_record is -1 when no record is current, and then nothing is deleted.
  const int row = current_record();
  if (!rows || row < 0) return false;
  if (record.number == F_MPTCONVENTIONAL_PERSONALITY) {
    C_CODEPLUG& cp = current_codeplug();
    const int count = cp.personality_count();
    C_MAIN_WINDOW_LINK* link = main_window_of(*this);
    // A count of 1 means the last personality is about to go, so the main window's delete command
    // is disabled first.
    if (count == 1 && link) link->enable_personality_delete(false);
    if (count < 1) return false;
    // The codeplug's personalities and the link's source entries are numbered from 1, hence row +
    // 1.
    if (link) link->remove_source_entry(row + 1);
    cp.list_changed = 1;
    cp.delete_personality(row + 1);
    if (link) link->update_personality_display();
  } else if (!rows->delete_row(row)) {
    return false;
  }
  // The field that held the deleted row still sends its leave. skip_next_store makes handle_event
  // pass that leave over instead of storing it into the row that takes its place.
  if (auto* binding = dynamic_cast<C_BIND_TABLE*>(record.binding)) binding->skip_next_store();
  delete_record(row);
  send(*this, kit::event_code::table_update);
  send(*this, kit::event_code::redraw);
  show_record_count();
  return true;
}

int add_mpt_conventional_row(FIELD_DEF& record, kit::Table& table) {
  C_CODEPLUG& cp = current_codeplug();
  C_CP_TABLE* rows = record.item() ? record.item()->as_table() : nullptr;
  if (!rows) return 0;
  // A nonzero new_kind adds a conventional personality, and zero adds a trunked one. The
  // personality is added before the table row.
  if (cp.new_kind.get_value() != 0)
    cp.add_conventional_personality(1);
  else
    cp.add_trunked_personality(1);
  const bool added = rows->add_row();
  if (added) {
    const int count = cp.personality_count();
    // The new personality is the last one: it is selected by its 1-based number, and its row,
    // count - 1, is made current.
    cp.select_personality(count);
    table.set_current_record(count - 1);
  }
  return added ? 1 : 0;
}

// -1 when the table is not shown as a kit::Table, has no stored rows, or has a current record past
// the stored rows.
int shown_table_row(const FIELD_DEF& table) {
  auto* shown = dynamic_cast<kit::Table*>(table.field_object);
  C_CP_TABLE* rows = table.item() ? table.item()->as_table() : nullptr;
  const int row = shown ? shown->current_record() : -1;
  return rows && row < rows->get_row_count() ? row : -1;
}

// column_field is the column's field number, and its link gives the column index in the item. A
// table without an item gives 0.
long table_cell_value(const FIELD_DEF& table, int row, int column_field) {
  C_CODE* item = table.item();
  return item ? item->get_cell_value(row, find_field_by_number(column_field)->link()) : 0;
}

// C_BIND_TABLE

C_BIND_TABLE::C_BIND_TABLE(FIELD_DEF& record) : record_(record) {
  // An empty item still gets one record. The posted table_refresh deletes that record once the
  // window handles the event.
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  if (shown && rows) {
    const int count = rows->get_row_count();
    shown->set_record_count(std::max(1, count));
    if (count == 0) post_to_window(*shown, edit_event::table_refresh);
  }
  apply_field_state(record);
  if (auto* book = dynamic_cast<C_TBL_ADDRESS_BOOK*>(rows)) {
    // A new width shows in the address book's table at once, and nowhere
    // else: a width applied as the keyboard enters a size field must not show
    // the other size field's stored value over an entry still to be taken.
    book->set_width_hook([](const std::function<void()>& change) {
      // The width change runs first. Then the address book table is redisplayed, but only when its
      // window is open and the table has a binding.
      change();
      FIELD_DEF& table = *find_field_by_number(F_ADDRESS_BOOK);
      if (find_window_by_id(ADDRESS_BOOK_WINDOW)->open_window && table.binding) table.binding->display(table);
    });
  }
  fill_rows();
  // The table told its header the first row before this binding was there to number it.
  if (shown && shown->current_record() >= 0) show_row_number(shown->current_record());
}

C_BIND_TABLE::~C_BIND_TABLE() {
  // Clears the hook the constructor set on the address book.
  if (auto* book = dynamic_cast<C_TBL_ADDRESS_BOOK*>(cp_table())) book->set_width_hook(nullptr);
}

C_TABLE* C_BIND_TABLE::table() const { return dynamic_cast<C_TABLE*>(record_.field_object); }

C_CP_TABLE* C_BIND_TABLE::cp_table() const { return record_.item() ? record_.item()->as_table() : nullptr; }

void C_BIND_TABLE::display(FIELD_DEF&) {
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  if (!shown || !rows) return;
  // Unlike the constructor, this gives an empty item a record count of 0.
  shown->set_record_count(rows->get_row_count());
  send(*shown, table_event::record_count);
  // A redisplay ends any pending skip of a column leave.
  skip_ = false;
  send(*shown, kit::event_code::table_update);
  send(*shown, kit::event_code::redraw);
  fill_rows();
}

void C_BIND_TABLE::fill_rows() {
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  if (!shown || !rows) return;
  // Only rows that are both shown and stored are filled. show_in_grid leaves the column fields
  // holding the last row it filled, so the current row is loaded into them again at the end.
  const int count = std::min(shown->record_count(), rows->get_row_count());
  for (int row = 0; row < count; ++row) show_in_grid(row);
  if (shown->current_record() >= 0) show_row(shown->current_record());
}

// The grid cells take the column fields' texts, so each cell shows its value as its field formats
// it. show_row loads the row into the fields first.
void C_BIND_TABLE::show_in_grid(int row) {
  C_TABLE* shown = table();
  if (!shown || row >= shown->record_count()) return;
  show_row(row);
  const auto& columns = shown->columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    shown->set_cell_text(row, static_cast<int>(c), columns[c]->text());
}

void C_BIND_TABLE::show_row_number(int row) {
  C_TABLE* shown = table();
  kit::WindowObject* prompt = shown && shown->header() ? shown->header()->first_child() : nullptr;
  // Row numbers show from 1.
  if (prompt && prompt->class_id() == kit::class_id::prompt) prompt->set_text(std::to_string(row + 1));
}

void C_BIND_TABLE::show_row(int row) {
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  if (!shown || !rows || row < 0 || row >= rows->get_row_count()) return;
  // shown_row_ lets handle_event put this row back into the grid when the current row changes.
  shown_row_ = row;
  const bool table_locked = field_locked(record_);
  for (kit::WindowObject* field : shown->columns()) {
    FIELD_DEF* column_def = column_record(*field);
    if (!column_def) continue;
    const int column = column_def->link();
    // column_count_ only grows: it stays one past the highest column index seen.
    column_count_ = std::max(column_count_, column + 1);
    // Outside the personality list, a column is also hidden when its version does not show it or
    // it has no kind.
    const bool hidden = field_locked(*column_def) ||
                        (record_.number != F_MPTCONVENTIONAL_PERSONALITY &&
                         (!field_version_visible(*column_def) || column_def->kind == FIELD_KIND_NONE));
    // view_only takes precedence over hidden. That branch neither sets nor clears not_selectable.
    if (table_locked || is_view_only_column(record_.number, column_def->number)) {
      field->set_flags(kit::flag::view_only);
    } else if (hidden) {
      field->set_flags(kit::flag::not_selectable);
    } else {
      field->clear_flags(kit::flag::not_selectable);
    }
    if (column_def->kind == FIELD_KIND_STRING && !is_view_only_column(record_.number, column_def->number))
      hold_to_text_width(*field, rows->cell(row, column));
    show_cell(*field, *column_def, row);
    // The own group mini column is selectable only where column 5 of the row holds 1, unless the
    // table is locked. This overrides the flags set above.
    if (column_def->number == F_ANN_OWN_GROUP_MINI && !table_locked) {
      if (rows->get_cell_value(row, 5) == 1)
        field->clear_flags(kit::flag::not_selectable);
      else
        field->set_flags(kit::flag::not_selectable);
    }
    // Tells the kit once per field, after all its flags are set.
    field->flags_changed();
  }
}

void C_BIND_TABLE::show_cell(kit::WindowObject& field, const FIELD_DEF& column_def, int row) {
  C_CP_TABLE& rows = *cp_table();
  const int column = column_def.link();
  switch (column_def.kind) {
    case FIELD_KIND_INTEGER:
      field.set_value(rows.get_cell_value(row, column));
      break;
    case FIELD_KIND_STRING:
      field.set_text(cell_string(record_.number, rows, row, column));
      break;
    case FIELD_KIND_FREQUENCY:
      field.set_real_value(static_cast<double>(rows.get_cell_value(row, column)) * 0.000001);
      break;
    case FIELD_KIND_CHOICE:
      // A choice value with no matching "WFB_" item leaves the field's current item as it was.
      // Kinds not listed leave the field unchanged.
      if (kit::WindowObject* item = field.find("WFB_" + std::to_string(rows.get_cell_value(row, column))))
        field.make_current(item);
      break;
    case FIELD_KIND_BINARY_BYTE:
      field.set_text(binary_digits(rows.get_cell_value(row, column)));
      break;
    default:
      break;
  }
}

void C_BIND_TABLE::show_keyboard_range() {
  C_TABLE* shown = table();
  if (!shown) return;
  for (kit::WindowObject* column : shown->columns())
    if (kit::has_window_keyboard(column->widget())) {
      show_range(*column);
      return;
    }
  show_field_range(*shown, "", "", "");
}

void C_BIND_TABLE::show_range(kit::WindowObject& column) {
  FIELD_DEF* column_def = column_record(column);
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  const int row = shown ? shown->current_record() : -1;
  // Blank lines for a view-only column, a missing column record or item, or a current record
  // outside the stored rows.
  if (!column_def || !rows || row < 0 || row >= rows->get_row_count() ||
      is_view_only_column(record_.number, column_def->number)) {
    show_field_range(column, "", "", "");
    return;
  }
  long min = 0, max = 0, step = 0;
  rows->get_cell_range(min, max, step, row, column_def->link(), 0);
  // A negative limit or step prints as an empty text.
  auto number = [](long v) { return v < 0 ? std::string() : std::to_string(v); };
  switch (column_def->kind) {
    case FIELD_KIND_INTEGER:
    case FIELD_KIND_BINARY_BYTE:
      show_field_range(column, number(min), number(max), number(step));
      break;
    case FIELD_KIND_FREQUENCY:
      show_field_range(column, format("%.5f MHz", static_cast<double>(min) * 0.000001),
                       format("%.5f MHz", static_cast<double>(max) * 0.000001), "5 / 6.25 kHz");
      break;
    default:
      show_field_range(column, "", "", "");
      break;
  }
}

int C_BIND_TABLE::handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                               FIELD_DEF& record) {
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  if (!shown || !rows) return 0;
  // A column field is one inside the table's record object, but not the record object itself.
  const bool is_column = column_record(object) != nullptr && object.is_within(shown->record()) &&
                         &object != shown->record();
  // Code 1002 is what store_cell takes as an entry typed in. Leaving a column field also stores
  // it.
  const bool entry = (code == 1002 || event.type == kit::event_code::field_left) && is_column;
  // The leave of a deleted row's field is skipped also when no row is left,
  // so that it never costs the next row's entry.
  const bool skipped = entry && skip_;
  if (skipped) skip_ = false;
  // Runs after skip_ is cleared, so an empty table still uses up the skip. With no current record
  // or no stored rows nothing else happens, not even the field callback.
  if (shown->current_record() < 0 || rows->get_row_count() == 0) return 0;
  int answer = 0;
  if (entry && !skipped) {
    store_cell(object, event, record);
    // A refused entry stays typed in its cell: nothing may move on from it.
    if (refused_entry() == &object) answer = kit::event_code::stay;
  }
  if (event.type == kit::event_code::row_changed) {
    if (&object == shown->header()) {
      show_row_number(static_cast<int>(event.data));
    } else if (&object == shown->record()) {
      // The row left shows in the grid what it holds, also where an entry
      // refused there was still typed when the program moved on.
      if (shown_row_ >= 0 && shown_row_ != event.data && shown_row_ < rows->get_row_count())
        show_in_grid(shown_row_);
      entry_taken();
      show_row(static_cast<int>(event.data));
    }
  }
  // Code -204 on a column shows that column's range lines.
  if (code == -204 && is_column) show_range(object);
  run_field_callback(object, event, record);
  return answer;
}

int C_BIND_TABLE::store_cell(kit::WindowObject& object, const kit::Event& event, FIELD_DEF& table_record) {
  FIELD_DEF* column_def = column_record(object);
  C_TABLE* shown = table();
  C_CP_TABLE* rows = cp_table();
  if (!column_def || !shown || !rows) return 0;
  // A view-only column stores nothing. Showing the row again puts the stored values back over
  // anything typed.
  if (is_view_only_column(table_record.number, column_def->number)) {
    show_row(shown->current_record());
    return 0;
  }
  const int row = shown->current_record();
  const int column = column_def->link();
  // Without code 1002, only a value that differs from the stored one is checked. An unchanged
  // value counts as CHECK_VALID without a check.
  const bool entered = event.kit_code() == 1002;
  const bool text = column_def->kind == FIELD_KIND_STRING;
  const long old_value = text ? 0 : rows->get_cell_value(row, column);
  const std::string old_text = text ? rows->get_cell_string(row, column) : std::string();
  bool changed = false;
  bool refused = false;  // a typed entry the cell does not take
  int result = 0;
  switch (column_def->kind) {
    case FIELD_KIND_INTEGER: {
      const std::optional<double> typed = entered_number(object, table_record.number, NUMBER_FORM::whole);
      if (!typed) {
        refused = true;
        break;
      }
      const long v = kit::to_long(*typed);
      if (!entered && v == old_value) {
        result = CHECK_VALID;
        break;
      }
      // For an integer, check results 1, 3 and 6 are taken. Any other result refuses the entry and
      // leaves the cell as stored.
      result = rows->check_cell_value(v, row, column, 1);
      if (result == 1 || result == 3 || result == 6) {
        rows->set_cell_value(v, row, column);
        changed = v != old_value;
        // A new fleet in the own group table refills every row of the grid.
        if (column_def->number == F_ANN_OWN_GROUP_FLEET) fill_rows();
        // Result 6 on the own group numbers also redisplays the whole announcement own groups
        // window when it is open.
        if (result == 6 && table_record.number == F_ANN_OWN_GROUP_NUMBERS)
          if (kit::WindowObject* window = find_window_by_id(ANN_OWN_GROUPS_WINDOW)->open_window)
            send(*window, edit_event::redisplay_all);
      } else {
        refused = true;
      }
      break;
    }
    case FIELD_KIND_STRING: {
      const std::optional<std::string> text = entered_codeplug_text(object, table_record.number);
      // A text the field cannot give counts as CHECK_INVALID.
      result = text ? rows->check_cell_string(*text, row, column, 1) : CHECK_INVALID;
      if (result == 1 || result == 3) {
        rows->set_cell_string(*text, row, column);
        changed = *text != old_text;
      } else {
        refused = true;
      }
      break;
    }
    case FIELD_KIND_FREQUENCY: {
      const std::optional<double> mhz = entered_number(object, table_record.number, NUMBER_FORM::decimal);
      if (!mhz) {
        refused = true;
        break;
      }
      // frequency_entry turns the MHz into Hz, and a result of 2 is also taken here. changed
      // compares what the item holds after set_cell_value with the old value, not hz itself.
      const auto hz = static_cast<long>(frequency_entry(*mhz));
      if (!entered && hz == old_value) {
        result = CHECK_VALID;
        break;
      }
      result = rows->check_cell_value(hz, row, column, 1);
      if (result == 1 || result == 2 || result == 3) {
        rows->set_cell_value(hz, row, column);
        changed = rows->get_cell_value(row, column) != old_value;
      } else {
        refused = true;
      }
      break;
    }
    case FIELD_KIND_CHOICE: {
      const long v = choice_value(object.current());
      if (!entered && v == old_value) {
        result = CHECK_VALID;
        break;
      }
      result = rows->check_cell_value(v, row, column, 1);
      // A choice check that answers 2 is fatal. Any other refused value puts the field back on the
      // stored value's item and is not kept as a refused entry.
      if (result == 2) fatal_error("C_FTABLE", 1638);
      if (result == 1 || result == 3) {
        rows->set_cell_value(v, row, column);
        changed = v != old_value;
      } else if (kit::WindowObject* item = object.find("WFB_" + std::to_string(old_value))) {
        object.make_current(item);
      }
      break;
    }
    case FIELD_KIND_BINARY_BYTE: {
      // entered_number only decides whether the text is a binary number. The value stored comes
      // from byte_entry.
      if (!entered_number(object, table_record.number, NUMBER_FORM::binary)) {
        refused = true;
        break;
      }
      const auto v = static_cast<long>(byte_entry(object.text(), 2));
      if (entered || v != old_value) {
        result = rows->check_cell_value(v, row, column, 1);
        if (result == 1 || result == 3) {
          rows->set_cell_value(v, row, column);
          changed = v != old_value;
        } else {
          refused = true;
        }
      } else {
        result = CHECK_VALID;
      }
      break;
    }
    default:
      result = CHECK_VALID;
      break;
  }
  // A refused entry stays typed and keeps the keyboard. A taken entry is shown again as stored,
  // except for texts and choices.
  if (refused) {
    keep_refused(object);
  } else {
    entry_taken(object);
    // A typed number taken shows as stored values show ("+9" as "9", rounded to its channel).
    if (!text && column_def->kind != FIELD_KIND_CHOICE) show_cell(object, *column_def, row);
  }
  // The field callback and the modified event follow only results 1, 2 and 3, and the modified
  // event only when the stored value changed. It goes to the front of the kit's queue, aimed at
  // the field's window.
  if (result == 1 || result == 2 || result == 3) {
    run_field_callback(object, event, *column_def);
    if (changed) {
      kit::Event modified;
      modified.type = edit_event::modified;
      modified.target = object.window();
      kit::post(modified, kit::EventManager::Place::front);
    }
  }
  return result;
}

// Prints the table's label after message 102, then either message 95 when there are no rows or the
// columns laid out by print_laid_out.
void C_BIND_TABLE::print_table(const FIELD_DEF& record, kit::WindowObject& window, C_LINE_OUTPUT& output) {
  output.print_field(message(102), record.label);
  C_CP_TABLE* rows = record.item() ? record.item()->as_table() : nullptr;
  const int count = rows ? rows->get_row_count() : 0;
  if (count == 0) {
    output.print_field("", message(95));
    output.new_line();
    return;
  }
  auto* shown = dynamic_cast<kit::Table*>(window.find("WFI_" + std::string(record.name)));
  // The shown table is found by "WFI_" plus the record name and is sent create before its columns
  // are read. Without that table, no columns print.
  if (shown) send(*shown, kit::event_code::create);
  std::vector<kit::WindowObject*> fields;
  if (shown)
    for (kit::WindowObject* field : shown->columns())
      if (FIELD_DEF* column = column_record(*field); column && column->kind != FIELD_KIND_NONE)
        fields.push_back(field);
  PRINTED_TABLE table;
  for (kit::WindowObject* field : fields) {
    std::string label = column_record(*field)->label;
    // A label loses everything up to its first dash and the character after it: "Rx - Frequency"
    // becomes "Frequency". A label that ends in its dash gives an empty text, printed as "##
    // Missing ##".
    if (const auto dash = label.find('-'); dash != std::string::npos)
      label = label.substr(std::min(label.size(), dash + 2));
    table.headings.push_back(label.empty() ? "## Missing ##" : label);
  }
  for (int row = 0; row < count; ++row) {
    std::vector<std::string>& cells = table.rows.emplace_back();
    for (kit::WindowObject* field : fields) cells.push_back(printed_cell(record, *rows, *field, row));
  }
  print_laid_out(table, output);
}
