#include "tools/cpdump/cpdump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/field_effects.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "codeplug/image_cursor.h"
#include "codeplug/string_items.h"
#include "codeplug/text_codec.h"
#include "kit/store/storage.h"
#include "services/c_error.h"
#include "services/messages.h"
#include "services/user_port.h"

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "usage: cpdump [options] FILE\n"
    "Prints a network (.net), personality (.per) or radio image (.rad) file, an old\n"
    "network or personality file, or a raw radio image as NAME=value lines, then\n"
    "its validation.\n"
    "  --set NAME=VALUE    change a field through its checks; NAME[ROW][COL]=VALUE\n"
    "                      for a table cell (repeatable, applied in order); in a\n"
    "                      text \\\\ is a backslash and \\xNN the byte NN\n"
    "  --personality N     show and change personality N (from 1; default: the\n"
    "                      current one)\n"
    "  --out FILE          save in the input's format after the changes\n"
    "  --version N         codeplug version of a raw image or old personality file\n"
    "                      (1-7, default 7)\n"
    "  --network           read as the network edition (newer file versions too)\n"
    "  -h, --help          this text\n"
    "exit status: 0 valid, 1 read but invalid, 2 the input cannot be read or a\n"
    "request (option, --set, --out) cannot be carried out; nothing is saved then\n";

// A file of no known kind is taken for a raw radio image.
constexpr int RAW_IMAGE = FILE_KIND_UNKNOWN;
constexpr int NEWEST_VERSION = 7;
constexpr int FILE_OF_WRONG_KIND = 6;  // with the file category
constexpr int DATA_NOT_DECODED = 157;

// Each input format: what it is called and which parts of the codeplug it
// loads, which are the parts validated after it, as after a load in the program.
struct FORMAT {
  int kind;
  const char* name;
  bool internal;
  bool network;
  bool personality;
};

constexpr FORMAT FORMATS[] = {
    {FILE_KIND_NETWORK, "network file", false, true, false},
    {FILE_KIND_PERSONALITY, "personality file", false, false, true},
    {FILE_KIND_RADIO_IMAGE, "radio image file", true, true, true},
    {FILE_KIND_OLD_NETWORK, "old network file", false, true, false},
    {FILE_KIND_OLD_PERSONALITY, "old personality file", true, true, true},
    {RAW_IMAGE, "raw image", true, true, true},
};

const FORMAT* format_of(int kind) {
  const auto it = std::find_if(std::begin(FORMATS), std::end(FORMATS),
                               [kind](const FORMAT& f) { return f.kind == kind; });
  return it == std::end(FORMATS) ? nullptr : &*it;
}

// One --set: a field, or a cell of a table field, and the text given for it.
struct CHANGE {
  std::string text;  // as given, for messages
  std::string name;
  int row = -1;
  int col = -1;
  std::string value;
};

struct OPTIONS {
  std::string input;
  std::string out;
  std::vector<CHANGE> changes;
  int personality = 0;  // 0: the current one
  int version = NEWEST_VERSION;
  bool network = false;
  bool help = false;
};

bool parse_number(std::string_view text, long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

bool parse_int(std::string_view text, int low, int high, int& value) {
  long v = 0;
  if (!parse_number(text, v) || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

// "NAME=VALUE" or "NAME[ROW][COL]=VALUE".
bool parse_change(std::string_view text, CHANGE& change) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  change.text = std::string(text);
  change.value = std::string(text.substr(equals + 1));
  std::string_view target = text.substr(0, equals);
  const std::size_t bracket = target.find('[');
  change.name = std::string(target.substr(0, bracket));
  if (change.name.empty()) return false;
  if (bracket == std::string_view::npos) return true;
  target.remove_prefix(bracket);
  int index[2] = {0, 0};
  for (int& i : index) {
    const std::size_t close = target.find(']');
    if (target.empty() || target.front() != '[' || close == std::string_view::npos ||
        !parse_int(target.substr(1, close - 1), 0, 0xFFFF, i))
      return false;
    target.remove_prefix(close + 1);
  }
  change.row = index[0];
  change.col = index[1];
  return target.empty();
}

// False with `problem` set when the arguments make no sense.
bool parse_options(const std::vector<std::string>& args, OPTIONS& o, std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      return true;
    }
    if (a == "-") {
      problem = "- (standard input) is not read; name a file";
      return false;
    }
    if (a.size() > 1 && a[0] == '-' && a[1] != '-') {
      problem = "unknown option " + a;
      return false;
    }
    if (a == "--network") {
      o.network = true;
      continue;
    }
    if (a.rfind("--", 0) == 0) {
      if (a != "--set" && a != "--personality" && a != "--out" && a != "--version") {
        problem = "unknown option " + a;
        return false;
      }
      if (i + 1 >= args.size()) {
        problem = a + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      bool good = true;
      if (a == "--set") {
        CHANGE change;
        good = parse_change(value, change);
        o.changes.push_back(change);
      } else if (a == "--personality") {
        good = parse_int(value, 1, 0xFFFF, o.personality);
      } else if (a == "--version") {
        good = parse_int(value, 1, NEWEST_VERSION, o.version);
      } else {
        o.out = value;
      }
      if (!good) {
        problem = "bad value for " + a + ": " + value;
        return false;
      }
      continue;
    }
    if (!o.input.empty()) {
      problem = "more than one input file";
      return false;
    }
    o.input = a;
  }
  if (o.input.empty()) problem = "no input file";
  return !o.input.empty();
}

// Plain English for the numbered messages cpdump may show, used where the
// language file beside the program is missing or lacks them.
struct FALLBACK {
  int number;
  const char* text;
};
constexpr FALLBACK FALLBACKS[] = {
    {42, "File error"},
    {43, "Out of memory"},
    {47, "Codeplug data error"},
    {50, "Error"},
    {51, "the file could not be opened"},
    {52, "the file could not be closed"},
    {53, "the file could not be read completely; it may be damaged or not a codeplug file"},
    {54, "the file could not be written completely"},
    {55, "the file is damaged"},
    {56, "a file of a kind that cannot be opened here"},
    {57, "not enough memory"},
    {155, "the file was made for a newer codeplug version than this program supports"},
    {157, "the data could not be decoded: it is damaged or not a valid codeplug"},
    {900, "the internal settings are larger than the room the radio keeps for them"},
    {901, "the codeplug is larger than the room given for its image"},
    {903, "the codeplug is in an old format and cannot be written"},
};

// The fallback of message `number`; nullptr without one.
const char* fallback_text(int number) {
  for (const FALLBACK& f : FALLBACKS)
    if (f.number == number) return f.text;
  return nullptr;
}

// Message `number` from the language file, else its fallback, else its number.
std::string message(int number) {
  if (const std::string* text = message_text(number)) return *text;
  const char* text = fallback_text(number);
  return text ? text : "message " + std::to_string(number);
}

// Messages that would be boxes go to standard error; nobody is there to
// answer, so nothing is ever confirmed on the user's behalf.
class CLI_PORT final : public C_USER_PORT {
 public:
  explicit CLI_PORT(std::ostream& err) : err_(err) { install_user_port(this); }
  ~CLI_PORT() override { install_user_port(nullptr); }
  CLI_PORT(const CLI_PORT&) = delete;
  CLI_PORT& operator=(const CLI_PORT&) = delete;

  // A message the language file lacks is shown in its plain English fallback.
  int show_numbered(int title_number, int text_number, const std::string& title,
                    const std::string& text, BOX_KIND) override {
    const bool known = text_number < 0 || message_text(text_number);
    return show_text(title.empty() && title_number >= 0 ? message(title_number) : title,
                     known ? text : message(text_number), BOX_KIND::error);
  }
  int show_text(const std::string& title, const std::string& text, BOX_KIND) override {
    err_ << "cpdump: " << (title.empty() ? "" : title + ": ") << text << '\n';
    return 0;
  }
  bool show_fatal_window(const std::string&) override { return false; }
  void set_wait_cursor(bool) override {}

 private:
  std::ostream& err_;
};

// The message texts come from the language file beside the program.
void load_messages() {
  std::error_code ignored;
  const fs::path program = fs::read_symlink("/proc/self/exe", ignored);
  if (program.empty()) return;
  const kit::Storage storage = kit::Storage::open(program.parent_path() / "w_dealer.en");
  if (storage.error() == kit::StorageError::none && storage.messages())
    set_message_table(storage.messages());
}

// Why the last step failed, in the program's own words where it has them.
std::string failure_reason(std::string_view fallback) {
  if (get_decode_error()) return message(DATA_NOT_DECODED);
  if (last_error.category == 0 && last_error.code == 0) return std::string(fallback);
  return message(error_message_for(ERROR_CATEGORY_TABLE, last_error.category)) + ": " +
         message(error_message_for(ERROR_CODE_TABLE, last_error.code));
}

int fail(std::ostream& err, std::string_view what, const std::string& why) {
  err << "cpdump: " << what << ": " << why << '\n';
  return CPDUMP_FAILED;
}

// The system's reason for an error number, in lower case as part of a line.
std::string reason(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// Why the input cannot be read, as the user can put it right; empty when it
// is a file that opens. Checked before opening, as a pipe or device would
// make the open or the reading wait for ever.
std::string unreadable_input(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return "no such file";
    return "cannot be read (" + reason(error) + ")";
  }
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (!S_ISREG(st.st_mode)) return "not a file (a device, pipe or socket)";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot be read (" + reason(errno) + ")";
  ::close(fd);
  return "";
}

// Why the output cannot be saved where the model's own message says less;
// empty otherwise.
std::string unwritable_output(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "cannot be written (is a folder)";
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return "cannot be written (no such folder)";
  return "";
}

// A UTF-8 text with control characters as \xNN so every value stays on its
// line, and a backslash as \\ so that no text can pass for such a byte.
std::string escaped(std::string_view utf8) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += HEX[u >> 4];
      out += HEX[u & 0xF];
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Codeplug and header texts.
std::string shown_text(std::string_view bytes) { return escaped(codeplug_to_utf8(bytes)); }

// The codeplug bytes of a --set text as shown_text prints them: \\ a
// backslash, \xNN the byte NN; false at any other backslash.
bool unescape_text(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view next = text.substr(i + 1, 1);
    if (text[i] != '\\') {
      bytes += text[i];
    } else if (next == "\\") {
      bytes += '\\';
      ++i;
    } else if (next == "x" && i + 3 < text.size()) {
      unsigned byte = 0;
      const char* digits = text.data() + i + 2;
      const auto [stop, error] = std::from_chars(digits, digits + 2, byte, 16);
      if (error != std::errc() || stop != digits + 2) return false;
      bytes += static_cast<char>(byte);
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// The header lines; false when the header cannot be read.
bool print_header(C_FILE_STREAM& stream, const FORMAT& format, std::ostream& out,
                  std::string& description) {
  out << "kind=" << format.kind << ' ' << format.name << '\n';
  if (format.kind <= FILE_KIND_RADIO_IMAGE) {
    FILE_HEADER header;
    if (stream.seek(0) != 0 || read_file_header(header, stream) != 0) return false;
    description = header.description();
    const HEADER_VALUES values = header.values();
    out << "description=" << escaped(shown_description(description)) << "\ntime=" << header.time()
        << "\nflag=" << static_cast<int>(header.flag()) << "\nversion="
        << shown_text(std::string_view(values.version_text.data(), values.version_text.size()))
        << '\n';
  } else if (format.kind != RAW_IMAGE) {
    SHORT_HEADER header;
    if (stream.seek(0) != 0 || stream.read(header.bytes) != 0) return false;
    out << "time=" << header.time() << "\nlength=" << header.length() << '\n';
  }
  return true;
}

// A raw image, read as the image file reader reads its body.
int read_raw_image(C_FILE_STREAM& stream, C_CODEPLUG& cp, int version) {
  std::vector<std::uint8_t> image;
  if (stream.read_rest(0, image) != 0) return 1;
  cp.set_version(version);
  if (!cp.decode_image(image)) return 1;
  if (cp.codeplug_version() < NEWEST_VERSION) cp.set_version(NEWEST_VERSION);
  return 0;
}

int read_input(C_FILE_STREAM& stream, int kind, int version, C_CODEPLUG& cp) {
  if (kind == RAW_IMAGE) return read_raw_image(stream, cp, version);
  // An old personality file's image is decoded at the program-wide version.
  if (kind == FILE_KIND_OLD_PERSONALITY) cp.set_version(version);
  return read_file_of_kind(kind, stream, cp);
}

int write_raw_image(C_FILE_STREAM& stream, C_CODEPLUG& cp) {
  cp.prepare();
  std::vector<std::uint8_t> image;
  if (!cp.encode_whole_image(image) || stream.write(image) != 0) return 1;
  return stream.commit();
}

int write_output(C_FILE_STREAM& stream, int kind, std::string_view description,
                 C_CODEPLUG& cp) {
  // Old personality files are refused before anything is read.
  if (kind == RAW_IMAGE) return write_raw_image(stream, cp);
  return write_file_of_kind(kind, stream, cp, description);
}

const char* kind_name(int kind) { return kind == CONVENTIONAL_KIND ? "conventional" : "trunked"; }

// Whether a field belongs to a codeplug of this version, as the windows show it.
bool version_visible(const FIELD_DEF& record, int version) {
  return record.version_from() <= version && version < record.version_below();
}

// The item of a field in what is shown: the two roots and the working copy
// of the current personality, at the codeplug's version. nullptr for a field
// without one there.
C_CODE* shown_item(C_CODEPLUG& cp, const FIELD_DEF& record) {
  if (!record.has_item || !version_visible(record, cp.codeplug_version())) return nullptr;
  C_CODE* item = record.item();
  // A table showing another field's view is shown under that field's name.
  if (!item || item->get_id() != record.number) return nullptr;
  for (const int kind : {TRUNKED_KIND, CONVENTIONAL_KIND}) {
    if (cp.personality_count() > 0 && kind == cp.current_kind) continue;
    if (cp.working_copy(kind).find_item(record.number) == item) return nullptr;
  }
  return item;
}

bool is_text_field(int field) { return find_field_by_number(field)->kind == FIELD_KIND_STRING; }

// A column of a table field, as a window shows it.
struct COLUMN {
  int col;
  const FIELD_DEF* record;
};

// The columns a window shows for a table field at the codeplug's version:
// those the table answers for, each named by the field its cells carry or,
// for cells that carry none, by the dictionary's column there; then the
// dictionary's columns of the field beyond them, values computed from the
// row and shown only.
std::vector<COLUMN> shown_columns(C_CODEPLUG& cp, C_CODE& table, int table_field) {
  const int version = cp.codeplug_version();
  const int answered = table.get_column_count();
  std::vector<COLUMN> columns;
  for (int col = 0; col < answered; ++col) {
    const int id = table.get_column_id(col);
    const FIELD_DEF* record =
        id != NO_FIELD ? find_field_by_number(id) : mapped_column(table_field, col);
    if (!is_not_found(record) && version_visible(*record, version))
      columns.push_back({col, record});
  }
  for (const FIELD_COLUMN_PAIR& pair : field_column_map()) {
    const FIELD_DEF* record = find_field_by_number(pair.column);
    if (pair.table == table_field && record->link() >= answered && version_visible(*record, version))
      columns.push_back({record->link(), record});
  }
  return columns;
}

int row_count(C_CODE& item) {
  const C_CP_TABLE* table = item.as_table();
  return table ? table->get_row_count() : 0;
}

// The text item of a table's cell; nullptr for a cell that holds a number,
// whatever its column's field is called.
const C_CODE_STRING* text_cell(C_CODE& item, int row, int col) {
  const C_CP_TABLE* table = item.as_table();
  return table ? dynamic_cast<const C_CODE_STRING*>(table->cell(row, col)) : nullptr;
}

// A cell as its window shows it: its text or number, but for the personality
// list, whose one column shows the kind of each personality.
std::string shown_cell(C_CODEPLUG& cp, C_CODE& table, const COLUMN& c, int row) {
  if (c.record->number == F_PERSONALITY_DENOMINATOR) {
    const C_CP_PERSONALITY* personality = cp.personality(row + 1);
    return personality ? kind_name(personality->kind) : "";
  }
  if (text_cell(table, row, c.col)) return shown_text(table.get_cell_string(row, c.col));
  return std::to_string(table.get_cell_value(row, c.col));
}

void print_fields(C_CODEPLUG& cp, std::ostream& out) {
  for (int field = 0; field < FIELD_COUNT; ++field) {
    const FIELD_DEF& record = *find_field_by_number(field);
    C_CODE* item = shown_item(cp, record);
    if (!item) continue;
    if (record.kind != FIELD_KIND_TABLE) {
      out << record.name << '='
          << (is_text_field(field) ? shown_text(item->get_string())
                                   : std::to_string(item->get_value()))
          << '\n';
      continue;
    }
    const int rows = row_count(*item);
    if (rows == 0) continue;
    const std::vector<COLUMN> columns = shown_columns(cp, *item, record.number);
    for (int row = 0; row < rows; ++row) {
      for (const COLUMN& c : columns)
        out << record.name << '[' << row << "][" << c.col << "]=" << shown_cell(cp, *item, c, row)
            << '\n';
    }
  }
}

std::string field_name(int field) {
  const FIELD_DEF* record = find_field_by_number(field);
  return is_not_found(record) ? "field " + std::to_string(field) : std::string(record->name);
}

// What a check result that is not accepted means.
struct REFUSAL {
  CHECK_RESULT result;
  const char* text;
};
constexpr REFUSAL REFUSALS[] = {
    {CHECK_OFF_GRID, "off the frequency grid"},
    {CHECK_DEPENDENT_RANGE, "outside what the other fields allow now"},
    {CHECK_DUPLICATE, "already used in another row of this column"},
    {CHECK_DEPENDENTS_INVALID, "other fields would have to be reset"},
};

std::string refusal(CHECK_RESULT result, const CHANGE& change, C_CODE& item, bool numeric) {
  std::string why = "not a valid value";
  for (const REFUSAL& r : REFUSALS)
    if (r.result == result) why = r.text;
  if (numeric && (result == CHECK_INVALID || result == CHECK_DEPENDENT_RANGE)) {
    long min = 0, max = 0, step = 0;
    if (change.row >= 0)
      item.get_cell_range(min, max, step, change.row, change.col, 0);
    else
      item.get_range(min, max, step, 0);
    why += " (" + std::to_string(min) + ".." + std::to_string(max) + ", step " +
           std::to_string(step) + ")";
  }
  std::string fields;
  for (const C_DEPEND_ENTRY& e : invalid_field_list.entries())
    fields += (fields.empty() ? "" : ", ") + field_name(e.field);
  if (!fields.empty()) why += "; fields: " + fields;
  return why;
}

// The text item a change goes to: the field's own, or the cell's; nullptr
// when the item does not say.
const C_CODE_STRING* changed_text(C_CODE& item, const CHANGE& change) {
  if (change.row >= 0) return text_cell(item, change.row, change.col);
  return dynamic_cast<const C_CODE_STRING*>(&item);
}

// Empty when the change was made, else why it was not.
std::string apply_change(C_CODEPLUG& cp, const CHANGE& change) {
  const FIELD_DEF* record = find_field_by_name("WFI_" + change.name);
  if (is_not_found(record)) return "no field of that name";
  if (record->is_column()) return "a table column: give the table's cell, TABLE[row][col]";
  C_CODE* item = shown_item(cp, *record);
  if (!item)
    return record->has_item ? "not shown for this codeplug's version or current personality"
                            : "has no value in the codeplug";
  if (record->kind == FIELD_KIND_SUM) return "computed from other fields";
  const bool cell = change.row >= 0;
  if ((record->kind == FIELD_KIND_TABLE) != cell)
    return cell ? "not a table" : "a table: give a cell, NAME[row][col]";
  int value_field = record->number;
  if (cell) {
    const int rows = row_count(*item);
    if (change.row >= rows) return "no row " + std::to_string(change.row) + " (rows: " +
                                   std::to_string(rows) + ")";
    const std::vector<COLUMN> columns = shown_columns(cp, *item, record->number);
    const auto column = std::find_if(columns.begin(), columns.end(),
                                     [&](const COLUMN& c) { return c.col == change.col; });
    if (column == columns.end()) return "no column " + std::to_string(change.col);
    if (change.col >= item->get_column_count() ||
        is_view_only_column(record->number, column->record->number))
      return "shown only, computed from other data";
    value_field = column->record->number;
  }
  invalid_field_list.clear();
  CHECK_RESULT result = CHECK_INVALID;
  bool numeric = false;
  const C_CODE_STRING* text_item = changed_text(*item, change);
  // A cell is a text or a number as it holds; a field as the dictionary says.
  if (cell ? text_item != nullptr : is_text_field(value_field)) {
    const CODEPLUG_TEXT text = utf8_to_codeplug(change.value);
    if (text.replaced) return "a character the radio's texts cannot hold";
    std::string bytes;
    if (!unescape_text(text.bytes, bytes))
      return "a backslash that starts neither \\\\ (a backslash) nor \\xNN (the byte NN)";
    const int room = text_item ? text_item->get_length() : -1;
    if (room >= 0 && bytes.size() > static_cast<std::size_t>(room))
      return "longer than the field's " + std::to_string(room) + " characters";
    result = cell ? item->check_cell_string(bytes, change.row, change.col, 0)
                  : item->check_string(bytes, 0);
    if (result == CHECK_VALID) {
      cell ? item->set_cell_string(bytes, change.row, change.col) : item->set_string(bytes);
    }
  } else {
    long value = 0;
    if (!parse_number(change.value, value)) return "not a number";
    numeric = true;
    result = cell ? item->check_cell_value(value, change.row, change.col, 0)
                  : item->check_value(value, 0);
    // Off the grid, a frequency is stored rounded to it, as the editor does.
    if (result == CHECK_OFF_GRID && find_field_by_number(value_field)->kind == FIELD_KIND_FREQUENCY)
      result = CHECK_VALID;
    if (result == CHECK_VALID) {
      cell ? item->set_cell_value(value, change.row, change.col) : item->set_value(value);
    }
  }
  const std::string why = result == CHECK_VALID ? "" : refusal(result, change, *item, numeric);
  invalid_field_list.clear();
  if (why.empty()) apply_field_effects(cp, record->number);
  return why;
}

// What a section fault says, as an invalid= line: "section 0x86: checksum".
std::string fault_text(const SECTION_FAULT& fault) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  auto byte = [](int value) {
    return std::string("0x") + HEX[(value >> 4) & 0xF] + HEX[value & 0xF];
  };
  std::string text = "section " + byte(fault.section) + ": ";
  switch (fault.kind) {
    case SECTION_FAULT_KIND::length: return text + "length";
    case SECTION_FAULT_KIND::type_byte: return text + "type byte";
    case SECTION_FAULT_KIND::checksum: return text + "checksum";
    case SECTION_FAULT_KIND::unnamed_entry:
      return text + "entry " + std::to_string(fault.detail) + " (no field)";
    case SECTION_FAULT_KIND::missing_sub_section:
      return text + "sub-section " + byte(fault.detail) + " missing";
  }
  return text + "invalid";
}

// The validation of the parts the input loads; true when they pass. Each
// failing part names its failing fields, and the first failure it could name
// no field for.
bool print_validation(C_CODEPLUG& cp, const FORMAT& format, std::ostream& out) {
  struct PART {
    const char* name;
    bool in_scope;
    bool (C_CODEPLUG::*validate)(C_DEPEND_LIST*);
  };
  const PART parts[] = {
      {"internal", format.internal, &C_CODEPLUG::validate_internal_part},
      {"network", format.network, &C_CODEPLUG::validate_network_parts},
      {"personality", format.personality, &C_CODEPLUG::validate_personality_parts},
  };
  std::ostringstream invalid;
  bool valid = true;
  for (const PART& part : parts) {
    if (!part.in_scope) continue;
    C_DEPEND_LIST list;
    const bool passed = (cp.*part.validate)(&list);
    out << "validation." << part.name << '=' << (passed ? "valid" : "invalid") << '\n';
    valid = valid && passed;
    for (const C_DEPEND_ENTRY& e : list.entries()) {
      invalid << "invalid=" << field_name(e.field);
      if (e.row >= 0 || e.column >= 0)
        invalid << '[' << (e.row >= 0 ? std::to_string(e.row) : "*") << ']';
      if (e.column >= 0) invalid << '[' << e.column << ']';
      invalid << '\n';
    }
    if (list.first_fault()) invalid << "invalid=" << fault_text(*list.first_fault()) << '\n';
  }
  out << "validation=" << (valid ? "valid" : "invalid") << '\n' << invalid.str();
  invalid_field_list.clear();
  return valid;
}

}  // namespace

int run_cpdump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  OPTIONS o;
  std::string problem;
  if (!parse_options(args, o, problem)) {
    return fail(err, problem, "cpdump --help lists the options");
  }
  if (o.help) {
    out << USAGE;
    return CPDUMP_VALID;
  }
  CLI_PORT port(err);
  load_messages();
  set_edition(o.network ? network_edition() : dealer_edition());
  C_CODEPLUG& cp = current_codeplug();
  last_error.set(0, 0);
  clear_decode_error();

  if (const std::string why = unreadable_input(o.input); !why.empty())
    return fail(err, o.input, why);
  C_FILE_STREAM stream(o.input, FILE_OPEN::for_reading);
  if (!stream.is_open()) return fail(err, o.input, failure_reason("cannot be opened"));
  const int kind = get_file_kind(stream);
  const FORMAT* format = format_of(kind);
  if (!format) {
    last_error.set(ERROR_CATEGORY_FILE, FILE_OF_WRONG_KIND);
    return fail(err, o.input, failure_reason("unknown file kind"));
  }
  if (!o.out.empty() && kind == FILE_KIND_OLD_PERSONALITY)
    return fail(err, o.out, "old personality files are read only; nothing is saved");
  std::ostringstream header;
  std::string description;
  if (!print_header(stream, *format, header, description))
    return fail(err, o.input, failure_reason("the header cannot be read"));
  if (kind == RAW_IMAGE && stream.size() > LARGEST_IMAGE) {
    return fail(err, o.input,
                "not a codeplug file, and larger than any radio image (" +
                    std::to_string(LARGEST_IMAGE) + " bytes)");
  }
  // A short file taken for a raw image has recorded a read error; its decoding tells.
  last_error.set(0, 0);
  if (read_input(stream, kind, o.version, cp) != 0)
    return fail(err, o.input, failure_reason("cannot be read"));

  const int original = cp.current_index();
  if (o.personality != 0 && !cp.select_personality(o.personality)) {
    return fail(err, "--personality " + std::to_string(o.personality),
                "no such personality (personalities: " + std::to_string(cp.personality_count()) +
                    ")");
  }
  bool refused = false;
  for (const CHANGE& change : o.changes) {
    const std::string why = apply_change(cp, change);
    if (why.empty()) continue;
    fail(err, "--set " + change.text, why);
    refused = true;
  }

  out << header.str() << "codeplug_version=" << cp.codeplug_version()
      << "\npersonalities=" << cp.personality_count() << "\npersonality=" << cp.current_index();
  if (cp.personality_count() > 0) out << ' ' << kind_name(cp.current_kind);
  out << '\n';
  print_fields(cp, out);
  const bool valid = print_validation(cp, *format, out);
  if (refused) return CPDUMP_FAILED;

  if (!o.out.empty()) {
    // The file keeps the personality it was read with as the current one.
    if (original > 0 && original != cp.current_index()) cp.select_personality(original);
    last_error.set(0, 0);
    C_FILE_STREAM target(o.out, FILE_OPEN::for_writing);
    if (!target.is_open() || write_output(target, kind, description, cp) != 0) {
      const std::string why = unwritable_output(o.out);
      return fail(err, o.out, why.empty() ? failure_reason("cannot be written") : why);
    }
  }
  return valid ? CPDUMP_VALID : CPDUMP_INVALID;
}
