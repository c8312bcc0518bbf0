#pragma once
// The list of invalidated fields: checks and validations add the fields they
// found invalid (with a table row and column where they apply), so that one
// message can name them all and the user can walk through them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct C_DEPEND_ENTRY {
  int field;
  int row;     // -1 for none
  int column;  // -1 for none
};

// What made a section fail validation where no field can be named.
enum class SECTION_FAULT_KIND : std::uint8_t {
  length,               // L outside its limits or not the record's length
  type_byte,            // T is not the section's type
  checksum,             // K does not match the record
  unnamed_entry,        // an entry that no field names holds a value outside its limits
  missing_sub_section,  // a sub-section the record requires is absent
};

struct SECTION_FAULT {
  std::uint8_t section = 0;  // the failing section's type byte
  SECTION_FAULT_KIND kind = SECTION_FAULT_KIND::checksum;
  // The entry's index in record order (as item_at counts), or the missing
  // sub-section's type byte; 0 otherwise.
  int detail = 0;
};

class C_DEPEND_LIST {
 public:
  // Appends unless flag is 0 or the field has no dictionary entry. Entries
  // already there are not looked for.
  void add(int field, int flag, int row, int column);
  // Also forgets the section fault.
  void clear();
  // Validation notes here each failure it can name no field for; the list
  // keeps the first until it is cleared.
  void note_fault(const SECTION_FAULT& fault);
  const std::optional<SECTION_FAULT>& first_fault() const { return fault_; }
  const C_DEPEND_ENTRY* first();
  const C_DEPEND_ENTRY* next();
  int count() const { return static_cast<int>(entries_.size()); }
  const std::vector<C_DEPEND_ENTRY>& entries() const { return entries_; }

  // Read by the table uniqueness checks; bulk table work and trial checks
  // turn it off while they run. add() does not look at it.
  void set_enabled(int enabled) { enabled_ = enabled; }
  int is_enabled() const { return enabled_; }

  // One line per entry, each ended by "\n" (see the .cpp for the forms).
  std::string list_text() const;

 private:
  std::vector<C_DEPEND_ENTRY> entries_;
  std::optional<SECTION_FAULT> fault_;
  std::size_t cursor_ = 0;
  int enabled_ = 1;
};

extern C_DEPEND_LIST invalid_field_list;

// Switches invalid_field_list off for as long as it lives, then back to how
// it was, on every path out of the scope.
class INVALID_LIST_OFF {
 public:
  INVALID_LIST_OFF() : was_(invalid_field_list.is_enabled()) { invalid_field_list.set_enabled(0); }
  ~INVALID_LIST_OFF() { invalid_field_list.set_enabled(was_); }
  INVALID_LIST_OFF(const INVALID_LIST_OFF&) = delete;
  INVALID_LIST_OFF& operator=(const INVALID_LIST_OFF&) = delete;

 private:
  int was_;
};
// Set by the re-check walk: the next report adds the "more follow" note and Cancel.
extern int more_follow_flag;
// Answer of the last box report_field_error showed for types 0, 4, 5, 6, 7 (32 OK, 0 Cancel).
extern std::uint16_t last_box_answer;

// The window title, " - " and the caption, then "\n"; only the caption and
// "\n" when the window has no title, the caption holds '-', or the field is a table.
std::string field_text(int field);

// A character a text field does not take, as shown (UTF-8); `has_byte` is
// false for one the radio's texts have no byte for, so that no field takes it.
struct REFUSED_CHARACTER {
  std::string shown;
  bool has_byte = true;
};

// Shows the message for check result `type` of `field`, clears
// invalid_field_list, and returns 1 (0 when the user cancelled a type 6 box).
// An entry refused (type 0) for a character names that character.
int report_field_error(int type, int field, const REFUSED_CHARACTER& refused = {});

// Mode 0 shows the listed fields one by one; mode 4 checks them again with
// their messages, which name each field by its window as list_text does;
// any other mode only clears the list. The list is always
// cleared at the end.
void step_invalid_fields(int mode, C_DEPEND_LIST& list);
