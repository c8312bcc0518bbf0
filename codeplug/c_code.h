#pragma once
// The field item interface: every value of a codeplug (a number, a frequency,
// a text, a checksum, a whole table) is a C_CODE. Operations an item does not
// support end the program through fatal_error: reaching one is a program fault.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "codeplug/image_cursor.h"
#include "codeplug/item_pool.h"

class CODEPLUG_CONTEXT;
class C_CODE_VALUE;
class C_CP_TABLE;

// Results of the check operations; also the type argument of report_field_error.
enum CHECK_RESULT : int {
  CHECK_INVALID = 0,             // outside the field's own range, off its step, not allowed
  CHECK_VALID = 1,
  CHECK_OFF_GRID = 2,            // a frequency off the channel grid
  CHECK_DEPENDENT_RANGE = 4,     // outside what other fields allow now
  CHECK_DUPLICATE = 5,           // already used in the same table column
  CHECK_DEPENDENTS_INVALID = 6,  // valid, but listed dependent fields must be reset
};

// What an item holds of its own, as plain data: a number's raw value, a
// text's bytes, an array's elements. A view over other items holds nothing.
using ITEM_CONTENT = std::variant<std::monostate, int, std::string, std::vector<int>>;

// Field number of an item without a dictionary entry.
inline constexpr int NO_FIELD = 298;

class C_CODE {
 public:
  explicit C_CODE(int id = NO_FIELD, CODEPLUG_CONTEXT* owner = nullptr) : id(id), owner(owner) {}
  virtual ~C_CODE() = default;

  // Items live in the item pool (the destructor is virtual, so `bytes` is
  // the size of the item's own class).
  static void* operator new(std::size_t bytes) { return allocate_item(bytes); }
  static void operator delete(void* block, std::size_t bytes) { release_item(block, bytes); }

  virtual std::string get_cell_string(int row, int col);
  virtual std::string get_string();
  virtual long get_cell_value(int row, int col);
  virtual long get_value();
  virtual void set_cell_string(std::string_view text, int row, int col);
  virtual void set_string(std::string_view text);
  virtual void set_cell_value(long value, int row, int col);
  // Stores without any range test: callers check first.
  virtual void set_value(long value);

  virtual bool validate_cell(int row, int col, int report);
  virtual bool validate_column(int col, int report);
  virtual bool validate(int report);
  virtual CHECK_RESULT check_cell_string(std::string_view text, int row, int col, int report);
  virtual CHECK_RESULT check_string(std::string_view text, int report);
  virtual CHECK_RESULT check_cell_value(long value, int row, int col, int report);
  virtual CHECK_RESULT check_value(long value, int report);
  // Checks the item's current content (texts through check_string).
  virtual CHECK_RESULT check_content(int report) { return check_value(get_value(), report); }
  virtual void get_cell_range(long& min, long& max, long& step, int row, int col, int report);
  virtual void get_range(long& min, long& max, long& step, int report);

  // Decode from the image at the cursor and advance it; encode likewise.
  // While the decode error flag is set, read returns at once.
  virtual void read(C_IMAGE_CURSOR& cursor);
  virtual void write(C_IMAGE_CURSOR& cursor);

  virtual void set_default() {}
  virtual void clear() {}
  // Field number of a table column; NO_FIELD for anything but a table.
  virtual int get_column_id(int col);
  // The columns, from 0, that answer for their id, range, check and value: 0
  // for anything but a table.
  virtual int get_column_count() { return 0; }
  // The field the item answers for; a table may answer for another view of itself.
  virtual int get_id() const { return id; }
  // Whether get_id can answer another field than id. Only a table entry of a
  // section may: find_item asks no other.
  virtual bool has_view() const { return false; }
  // The other field get_id may answer (NO_FIELD: none); asking costs no lookup.
  virtual int view_field() const { return NO_FIELD; }
  // The item as a value item or as a table, or nullptr: cheaper than a
  // dynamic_cast on paths every decode and validate takes.
  virtual C_CODE_VALUE* as_value() { return nullptr; }
  const C_CODE_VALUE* as_value() const { return const_cast<C_CODE*>(this)->as_value(); }
  virtual C_CP_TABLE* as_table() { return nullptr; }
  const C_CP_TABLE* as_table() const { return const_cast<C_CODE*>(this)->as_table(); }
  virtual void copy_from(const C_CODE& other);
  // What the item holds, and the same put back (what content gave an item of
  // the same class), without any test: an edit undone.
  virtual ITEM_CONTENT content() { return {}; }
  virtual void put_content(const ITEM_CONTENT&) {}
  // Bytes the item advances the cursor by.
  virtual int get_size(int flag);

  int id;
  CODEPLUG_CONTEXT* owner;
};
