#include "codeplug/depend_list.h"

#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "services/messages.h"
#include "services/user_port.h"

C_DEPEND_LIST invalid_field_list;
int more_follow_flag = 0;
std::uint16_t last_box_answer = 0;

namespace {

constexpr int MSG_INVALID = 27;
constexpr int MSG_OFF_GRID = 28;
constexpr int MSG_ACCEPTED = 29;
constexpr int MSG_DUPLICATE = 30;
constexpr int MSG_DEPENDENT_RANGE = 31;
constexpr int MSG_DEPENDENTS_INVALID = 32;
constexpr int MSG_RESET_DEPENDENTS = 33;
constexpr int MSG_INVALID_DATA = 34;
constexpr int MSG_MORE_FOLLOW = 121;
constexpr int MSG_NOT_ALLOWED = 123;
constexpr int MSG_NOT_SUPPORTED = 124;
constexpr int MSG_TABLE_DEPENDENT_RANGE = 133;
constexpr int MSG_TABLE_INVALID = 134;
constexpr int MSG_CHARACTER_NOT_SHOWN = 917;
constexpr int MSG_CHARACTER_NOT_TAKEN = 918;

const std::string& window_title_of(const FIELD_DEF& record) {
  return find_window_by_id(record.window_id)->title;
}

// The caption of a table's column, through the table's item where it is
// bound, else through the table-to-column map.
const std::string& column_caption(const FIELD_DEF& table, int column) {
  if (C_CODE* item = table.item()) return find_field_by_number(item->get_column_id(column))->label;
  const FIELD_DEF* mapped = mapped_column(table.number, column);
  return is_not_found(mapped) ? table.label : mapped->label;
}

std::string message(int number) {
  const std::string* text = message_text(number);
  return text ? *text : std::string();
}

// Set while step_invalid_fields checks the fields of a load again: no window
// shows them then, so a message names each by its window as the error list
// does, and asks for no value to be entered.
bool rechecking_loaded_data = false;

// The name a message gives the field: its caption, with its window's title
// while loaded data is checked again.
std::string field_name(const FIELD_DEF& record) {
  if (!rechecking_loaded_data) return record.label;
  std::string text = field_text(record.number);
  text.pop_back();
  return text;
}

// A composed box without a title; `number` is the message it is built on.
bool show_composed(int number, const std::string& text, bool ask) {
  const int answer = user_port().show_numbered(-1, number, "", text, box_kind(number, ask));
  return answer == BOX_ANSWER_OK;
}

}  // namespace

void C_DEPEND_LIST::add(int field, int flag, int row, int column) {
  if (flag == 0 || field == NO_FIELD) return;
  entries_.push_back({field, row, column});
}

void C_DEPEND_LIST::clear() {
  entries_.clear();
  fault_.reset();
  cursor_ = 0;
}

void C_DEPEND_LIST::note_fault(const SECTION_FAULT& fault) {
  if (!fault_) fault_ = fault;
}

const C_DEPEND_ENTRY* C_DEPEND_LIST::first() {
  cursor_ = 0;
  return entries_.empty() ? nullptr : &entries_[0];
}

const C_DEPEND_ENTRY* C_DEPEND_LIST::next() {
  if (cursor_ + 1 >= entries_.size()) {
    cursor_ = entries_.size();
    return nullptr;
  }
  return &entries_[++cursor_];
}

// With a window title: a table field gives the caption of the entry's column
// (of the table itself for column -1), any other field "title - caption";
// without a title, the field's own caption.
std::string C_DEPEND_LIST::list_text() const {
  std::string text;
  for (const auto& entry : entries_) {
    const FIELD_DEF* record = find_field_by_number(entry.field);
    const std::string& title = window_title_of(*record);
    if (title.empty())
      text += record->label;
    else if (record->kind == FIELD_KIND_TABLE)
      text += entry.column == -1 ? record->label : column_caption(*record, entry.column);
    else
      text += title + " - " + record->label;
    text += "\n";
  }
  return text;
}

std::string field_text(int field) {
  const FIELD_DEF* record = find_field_by_number(field);
  const std::string& title = window_title_of(*record);
  if (title.empty() || record->label.find('-') != std::string::npos ||
      record->kind == FIELD_KIND_TABLE)
    return record->label + "\n";
  return title + " - " + record->label + "\n";
}

int report_field_error(int type, int field, const REFUSED_CHARACTER& refused) {
  const bool note = more_follow_flag != 0;
  more_follow_flag = 0;
  const FIELD_DEF* record = find_field_by_number(field);
  const bool table = record->kind == FIELD_KIND_TABLE;
  const std::string more = note ? message(MSG_MORE_FOLLOW) : std::string();
  int result = 1;

  // A title-less box built on message `number`; without the message table the
  // fallback text stands in, which never asks.
  auto show_box = [&](int number, std::string_view format, std::initializer_list<FORMAT_ARG> args,
                      bool ask) {
    const bool ok = message_text(number) ? show_composed(number, format_message(format, args), ask)
                                         : show_message(number, 0);
    last_box_answer = ok ? BOX_ANSWER_OK : 0;
    return ok;
  };
  // The message itself is the format, with the note after it.
  auto show_with_note = [&](int number, std::initializer_list<FORMAT_ARG> args) {
    show_box(number, message(number) + (note ? "\n" + more : std::string()), args, note);
  };

  switch (type) {
    case CHECK_INVALID:
      if (rechecking_loaded_data)
        show_box(MSG_INVALID_DATA, "%s\n\n%s%s%s",
                 {message(MSG_INVALID_DATA), field_text(field), note ? "\n" : "", more}, note);
      else if (!refused.shown.empty())
        show_with_note(refused.has_byte ? MSG_CHARACTER_NOT_TAKEN : MSG_CHARACTER_NOT_SHOWN,
                       {record->label, refused.shown});
      else
        show_with_note(table ? MSG_TABLE_INVALID : MSG_INVALID, {record->label});
      break;
    case CHECK_OFF_GRID: show_message(MSG_OFF_GRID, 0); break;
    case 3: show_message(MSG_ACCEPTED, 0); break;
    case 8: show_message(MSG_NOT_ALLOWED, 0); break;
    case 9: show_message(MSG_NOT_SUPPORTED, 0); break;
    case CHECK_DEPENDENT_RANGE:
      show_with_note(table ? MSG_TABLE_DEPENDENT_RANGE : MSG_DEPENDENT_RANGE,
                     {field_name(*record), "\n", "\n\n", invalid_field_list.list_text(), ""});
      break;
    case CHECK_DUPLICATE:
      show_with_note(MSG_DUPLICATE, {field_name(*record)});
      break;
    case CHECK_DEPENDENTS_INVALID:
      if (!show_box(MSG_DEPENDENTS_INVALID, "%s\n\n%s\n%s\n",
                    {message(MSG_DEPENDENTS_INVALID), invalid_field_list.list_text(),
                     message(MSG_RESET_DEPENDENTS)},
                    true))
        result = 0;
      break;
    case 7:
      show_box(MSG_INVALID_DATA, "%s\n\n%s%s%s",
               {message(MSG_INVALID_DATA), invalid_field_list.list_text(), note ? "\n" : "", more},
               note);
      break;
    default:
      break;  // 1 and anything else: nothing to show
  }
  invalid_field_list.clear();
  return result;
}

void step_invalid_fields(int mode, C_DEPEND_LIST& list) {
  // A copy: reports clear invalid_field_list, which may be the list walked.
  const std::vector<C_DEPEND_ENTRY> entries = list.entries();
  if (mode == 0) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const bool more = i + 1 < entries.size();
      const std::string text =
          format_message("%s\n\n%s%s%s", {message(MSG_INVALID_DATA), field_text(entries[i].field),
                                          more ? "\n" : "", more ? message(MSG_MORE_FOLLOW) : ""});
      const bool ok = message_text(MSG_INVALID_DATA) ? show_composed(MSG_INVALID_DATA, text, more)
                                                     : show_message(MSG_INVALID_DATA, 0);
      if (!ok) break;
    }
  } else if (mode == 4) {
    // Only a Cancel given during this walk ends it early.
    last_box_answer = BOX_ANSWER_OK;
    rechecking_loaded_data = true;
    for (std::size_t i = 0; i < entries.size() && last_box_answer != 0; ++i) {
      const FIELD_DEF* record = find_field_by_number(entries[i].field);
      C_CODE* item = record->item();
      if (record->kind == FIELD_KIND_NONE || !item) continue;
      more_follow_flag = i + 1 < entries.size() ? 1 : 0;
      if (entries[i].row == -1)
        item->validate(1);
      else
        item->validate_cell(entries[i].row, entries[i].column, 1);
    }
    more_follow_flag = 0;
    rechecking_loaded_data = false;
  }
  list.clear();
}
