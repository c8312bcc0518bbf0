#pragma once
// Sections: the tagged records the codeplug image is made of.
//
//   [L][T][items in record order][K]   then the present sub-sections, depth first
//
// L is the byte count from T up to the byte before K (1 byte, or 2 bytes high
// byte first in the 16-bit sections), T the type byte, K the checksum of the
// record from L up to K. A sub-section is reached through a 16-bit offset item
// counted from the image base; 0 means absent.
//
// A section class describes its record once (a SECTION_FORM, and its entries
// in record order as ITEM_SPECs: items with their version gates, offsets to
// sub-sections, tables); reading, writing, sizing, validating, checking,
// clearing, marking and copying follow from that. A section with an
// algorithm of its own overrides one of the protected phases, never the loop.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "codeplug/c_code.h"
#include "codeplug/encoding_items.h"
#include "codeplug/item_spec.h"
#include "codeplug/value_items.h"

class C_DEPEND_LIST;
class C_CP_TABLE;
class CODEPLUG_CONTEXT;

// The layout every section writes unless it writes its own version's.
inline constexpr int WRITTEN_VERSION = 7;

// L and K: one byte, two bytes, two bytes from codeplug version 7 on, or one
// byte whose L is also the row count of the section's table (stored n + 1).
enum class LENGTH { byte, word, word_from_7, count };
// Which layout write and size follow.
enum class LAYOUT { version_7, own_version };
// What a copy takes: each entry as its copy rule says (a part of a codeplug
// copied into another), or every entry the record stores, as it is stored
// (a whole codeplug, which keeps what it carries without a field too).
enum class COPY_SCOPE { part, whole };

struct SECTION_FORM {
  std::uint8_t type = 0;
  LENGTH length = LENGTH::byte;
  LAYOUT layout = LAYOUT::version_7;
  int length_minimum = 0;    // validate demands L of at least this
  int expected_length = -1;  // size(0) of a fresh section at version 7 (-1: not fixed)
  bool frame_checked = true;  // validate and check look at L, T and K
  bool checksum_checked = true;  // ... and, of those, at K
};

class C_CP_SECTION {
 public:
  C_CP_SECTION(CODEPLUG_CONTEXT* owner, const SECTION_FORM& form);
  C_CP_SECTION(CODEPLUG_CONTEXT* owner, std::uint8_t type, LENGTH length = LENGTH::byte)
      : C_CP_SECTION(owner, SECTION_FORM{.type = type, .length = length}) {}
  virtual ~C_CP_SECTION();
  C_CP_SECTION(const C_CP_SECTION&) = delete;
  C_CP_SECTION& operator=(const C_CP_SECTION&) = delete;

  virtual void prepare() {}
  virtual void read(C_IMAGE_CURSOR& cursor);
  // The record and its present sub-sections; false when any of it did not fit
  // (the buffer, an offset or L), with nothing written outside the buffer.
  virtual bool write(C_IMAGE_CURSOR& cursor);
  // Every entry's silent validate; failing named items are added to `list`.
  virtual bool validate(int reserved, C_DEPEND_LIST* list);
  // Every checked entry's check with report (unless its entry says not), so
  // each failing item shows its message.
  virtual CHECK_RESULT check(int reserved);
  // whole 0: T and the items (the value of L); whole 1: with L, K and the
  // present sub-sections.
  virtual int size(int whole);
  // Tables lose their rows, sub-sections are cleared, offsets become 0.
  virtual void clear();
  // Marks the sub-sections, then sets each offset by its mark rule.
  virtual void mark();
  // Takes the content of another section of the same class, as `scope` says.
  virtual void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope);
  void copy_from(const C_CP_SECTION& other) { copy_content(other, COPY_SCOPE::part); }
  void copy_whole(const C_CP_SECTION& other) { copy_content(other, COPY_SCOPE::whole); }

  std::uint8_t type() const { return form_.type; }
  const SECTION_FORM& form() const { return form_; }
  // The item of that field number in this section or its sub-sections.
  C_CODE* find_item(int field);
  // The item of record entry `index` (counting every entry but skips), or nullptr.
  C_CODE* item_at(std::size_t index);
  // The offset item that leads to `sub`, or nullptr.
  C_CODE* offset_to(const C_CP_SECTION& sub);
  const C_CODE_CHECKSUM& checksum() const { return *frame(WRITTEN_VERSION).checksum; }
  // Whether the offset that leads to `sub` holds a position (is not 0);
  // false when no offset here leads to it.
  bool child_present(const C_CP_SECTION& sub) const;
  // The row count of the record's first table; 0 without one.
  int table_rows();
  // Empties every table here and below; offsets keep their values.
  void empty_tables();

  CODEPLUG_CONTEXT* owner;

 protected:
  // The codeplug version the gates look at: its own codeplug's, or the
  // program-wide one for the internal-part sections and the external root.
  virtual int version();
  bool uses_program_version = false;
  // The version whose layout write and size follow.
  int layout_version();

  // The entries refer to `record` for as long as the section lives: a
  // static table, or one the section itself holds.
  void describe(std::span<const ITEM_SPEC> record, std::span<C_CP_SECTION* const> subs = {});
  // Entry by entry, for items made elsewhere.
  void add(C_CODE& item, VERSION_GATE gate = {});
  void add_table(C_CP_TABLE& table, VERSION_GATE gate = {});
  void add_offset(C_CODE_OFFSET& offset, C_CP_SECTION& sub, const ITEM_SPEC& rules = {});
  // Bytes that the versions of the gate hold and the written layout dropped.
  void add_skip(int count, VERSION_GATE gate);
  // Sub-sections are written in the order their offsets were added unless set here.
  void set_write_order(std::vector<C_CP_SECTION*> order);
  // Validate and check go through the entries (indices in record order) in
  // this order, a static table like the record.
  void set_validate_order(std::span<const int> entries);
  // A braced list would be a temporary the section outlives.
  void set_validate_order(std::initializer_list<int>) = delete;
  // An item this section owns.
  template <class T, class... A>
  T& own(A&&... args) {
    auto item = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *item;
    owned_.push_back(std::move(item));
    return ref;
  }
  // A sub-section this section owns.
  template <class T, class... A>
  T& own_section(A&&... args) {
    auto sub = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *sub;
    owned_sections_.push_back(std::move(sub));
    return ref;
  }

  // The phases of read, each at codeplug version v: L and T (false on a
  // wrong type byte, which T does not keep), the entries (inline children
  // included), K, the children behind K, and a last step of the section's
  // own that runs when all of that was read.
  virtual bool read_head(C_IMAGE_CURSOR& cursor, int v);
  virtual void read_entries(C_IMAGE_CURSOR& cursor, int v);
  virtual void read_tail(std::size_t start, C_IMAGE_CURSOR& cursor, int v);
  virtual void read_children(C_IMAGE_CURSOR& cursor, int v);
  virtual void after_read(int) {}
  // What check makes of a table entry: by default whether it validates.
  virtual CHECK_RESULT check_table(C_CP_TABLE& table);

  // Where write put the record: its start, K, and each entry (by index).
  struct RECORD {
    std::size_t start = 0;
    std::size_t checksum_at = 0;
    int length = 0;  // L, as size(0) gave it
    POOL_VECTOR<std::size_t> places;
  };
  // The phases of write at layout version v: L, T, the entries and K into
  // zeroed bytes; the children behind it (their offsets rewritten in place);
  // K again over the record as it then stands.
  virtual void write_record(C_IMAGE_CURSOR& cursor, int v, RECORD& record);
  virtual bool write_children(C_IMAGE_CURSOR& cursor, int v, const RECORD& record);
  void reseal(const C_IMAGE_CURSOR& cursor, const RECORD& record);
  // The L item that version v reads and writes.
  C_CODE_VALUE& length_item(int v) const { return *frame(v).length; }
  // Rewrites entry `item` at the place write_record gave it.
  void rewrite(const C_IMAGE_CURSOR& cursor, const RECORD& record, const C_CODE& item);

  // Children behind a one-column table of offsets (tuning points,
  // personalities). Reading: for each row below `limit` whose offset is not
  // 0, `child_for` gives the section to read there (or nullptr). Writing:
  // child i goes behind what was written before and row i takes its place,
  // a missing child 0; then the table is rewritten in place.
  using CHILD_FOR = std::function<C_CP_SECTION*(int row, const C_IMAGE_CURSOR& at)>;
  void read_row_children(C_CP_TABLE& offsets, const C_IMAGE_CURSOR& cursor, int limit,
                         const CHILD_FOR& child_for);
  bool write_row_children(C_CP_TABLE& offsets, std::span<C_CP_SECTION* const> children,
                          C_IMAGE_CURSOR& cursor, const RECORD& record);

 private:
  enum class KIND : std::uint8_t { item, table, offset, skip };
  // Kept small (32 bytes): every pass walks the entries of every section.
  struct ENTRY {
    ENTRY(KIND kind, C_CODE* item, C_CP_SECTION* sub, const ITEM_SPEC* spec, bool shared = false)
        : item(item), sub(sub), spec(spec), kind(kind), shared(shared) {}
    C_CODE* item;  // a table entry's item is its table
    C_CP_SECTION* sub;
    const ITEM_SPEC* spec;  // in the described record, or in made_specs_
    KIND kind;
    bool shared;  // its item is also another entry's (an alias)
    C_CP_TABLE& table() const;
    VERSION_GATE validated() const { return spec->validated.value_or(spec->gate); }
    VERSION_GATE checked_at() const { return spec->checked_at.value_or(validated()); }
    VERSION_GATE descended() const { return spec->descended.value_or(spec->gate); }
  };

  // The L item and the K item of one record width.
  struct FRAME {
    C_CODE_VALUE* length;
    C_CODE* checksum_item;
    C_CODE_CHECKSUM* checksum;
  };
  const FRAME& frame(int version) const;
  std::size_t frame_bytes(int version) const;

  bool present(const ENTRY& e) const;  // an offset entry whose sub-section is there
  // The entry's index in record order, as item_at counts.
  std::size_t record_index(const ENTRY& e) const;
  // Whether the codeplug is in the state the entry's validate and check need.
  bool in_state(const ENTRY& e, int v);
  // The version the entry's gate is taken at in the written layout `layout`.
  int written_at(const ENTRY& e, int layout);
  // Calls `visit` with each offset entry the layout of version v writes, in
  // write order, while it answers true; false when one answered false.
  template <class F>
  bool all_offsets_in_write_order(int v, F&& visit);
  void read_child(ENTRY& e, const C_IMAGE_CURSOR& cursor, int v);
  bool write_child(const ENTRY& e, C_IMAGE_CURSOR& cursor, const RECORD& record);
  // Calls `visit` with each entry in validate and check order.
  template <class F>
  void for_each_in_check_order(F&& visit);
  // An entry description the section keeps itself, for entries added one by one.
  const ITEM_SPEC& keep_spec(const ITEM_SPEC& spec);
  void push_entry(const ENTRY& entry);
  // The entries from the first offset to the last (none in a leaf).
  std::span<ENTRY> offset_entries();
  std::span<const ENTRY> offset_entries() const;
  void check_skip(VERSION_GATE gate) const;

  // The items of this section and its sub-sections in find_item's order,
  // made by the first find_item (the tree is whole once constructed).
  struct ITEM_INDEX;
  void index_items(ITEM_INDEX& index) const;

  SECTION_FORM form_;
  POOL_VECTOR<std::unique_ptr<C_CODE>> owned_;
  std::vector<std::unique_ptr<C_CP_SECTION>> owned_sections_;
  std::vector<std::unique_ptr<ITEM_SPEC>> made_specs_;
  // The frame items, kept in place rather than on the heap; only those of
  // the widths the section's LENGTH uses are made.
  std::optional<C_CODE_BYTE> byte_length_;
  std::optional<C_CODE_LENGTH_COUNT> count_length_;
  std::optional<C_CODE_WORD> word_length_;
  std::optional<C_CODE_CHECKSUM8> checksum8_;
  std::optional<C_CODE_CHECKSUM16> checksum16_;
  C_CODE_TYPE type_item_;
  // Whether the last L read was the length of the record read with it; a
  // checksum failure is then told as a wrong L rather than a wrong K.
  bool length_agrees_ = true;
  FRAME narrow_{};  // byte L and K (all null in a section of word L only)
  FRAME wide_{};    // word L and K (all null in a section of byte L only)
  POOL_VECTOR<ENTRY> entries_;
  std::size_t offsets_begin_ = 0;
  std::size_t offsets_end_ = 0;
  std::vector<C_CP_SECTION*> write_order_;
  std::span<const int> validate_order_;
  std::unique_ptr<ITEM_INDEX> index_;
};

// Two check results folded as a section folds its items': any of 0, 2, 3, 5
// and 6 gives 0, else a 4 gives 4, else 1.
CHECK_RESULT fold_check(CHECK_RESULT so_far, CHECK_RESULT next);

// The base of the trunked and conventional personality sections that the
// personality list holds; by itself it holds nothing.
class C_CP_PERSONALITY : public C_CP_SECTION {
 public:
  C_CP_PERSONALITY(CODEPLUG_CONTEXT* owner, std::uint8_t type, int kind)
      : C_CP_SECTION(owner, type), kind(kind) {}
  C_CP_PERSONALITY(CODEPLUG_CONTEXT* owner, const SECTION_FORM& form, int kind)
      : C_CP_SECTION(owner, form), kind(kind) {}
  void prepare() override {}
  void read(C_IMAGE_CURSOR&) override {}
  bool write(C_IMAGE_CURSOR&) override { return true; }
  bool validate(int, C_DEPEND_LIST*) override { return true; }
  CHECK_RESULT check(int) override { return CHECK_VALID; }
  int size(int) override { return 0; }
  void clear() override {}
  void mark() override {}

  int kind;  // 0 trunked, 1 conventional
};
