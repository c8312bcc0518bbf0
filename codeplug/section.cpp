/*
 * Reads, writes, checks and copies one codeplug section: a record of length L, type T, its entries
 * and checksum K, whose offset entries point at child sections placed elsewhere in the image.
 * describe and the add calls build the entry list; entries hold raw pointers into owned_,
 * made_specs_ or caller-owned items, and a bad description ends in fatal_error. read parses the
 * record, then follows each present offset. write lays down the record, places each child after
 * it, patches the offsets and reseals K, placing only children whose offset is nonzero, as mark or
 * a read leaves it. validate, check, size, copy_content and find_item walk the same entries down
 * through the child tree.
 */
#include "codeplug/section.h"

#include <algorithm>
#include <array>
#include <limits>

#include "codeplug/codeplug_context.h"
#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/string_items.h"
#include "services/fatal_error.h"

namespace {

// An entry write_record did not write.
constexpr std::size_t NOT_WRITTEN = std::numeric_limits<std::size_t>::max();
// The highest position an offset can hold.
constexpr std::size_t LAST_OFFSET = 0xFFFF;
// A field no item of the index carries.
constexpr std::size_t NOT_INDEXED = std::numeric_limits<std::size_t>::max();

// Whether no codeplug version reads or writes an entry of this gate.
constexpr bool never_stored(VERSION_GATE gate) { return gate.below <= gate.from; }

}  // namespace

// Every form except word builds the narrow frame, and the word and word_from_7 forms build the
// wide one, so word_from_7 holds both and frame picks one by version.
C_CP_SECTION::C_CP_SECTION(CODEPLUG_CONTEXT* owner, const SECTION_FORM& form)
    : owner(owner),
      form_(form),
      type_item_(owner, form.type) {
  // L starts at its minimum, so a section never read or written validates.
  if (form.length != LENGTH::word) {
    // A count L is a row count rather than a byte length, so its highest value is 0xFE, one below
    // a byte L's.
    C_CODE_VALUE* length =
        form.length == LENGTH::count
            ? static_cast<C_CODE_VALUE*>(
                  &count_length_.emplace(owner, NO_FIELD, form.length_minimum, 0xFE, 1, 0xFFu, 0))
            : &byte_length_.emplace(owner, NO_FIELD, form.length_minimum, 0xFF, 1, 0xFFu,
                                    form.length_minimum);
    C_CODE_CHECKSUM8& checksum = checksum8_.emplace(owner);
    // One checksum object fills both K roles: the engine that reads and writes the sum, and the
    // item that is sized, validated and copied.
    narrow_ = {length, &checksum, &checksum};
  }
  if (form.length == LENGTH::word || form.length == LENGTH::word_from_7) {
    C_CODE_WORD& length = word_length_.emplace(owner, NO_FIELD, form.length_minimum, 0xFFFF, 1,
                                               0xFFFFu, form.length_minimum);
    C_CODE_CHECKSUM16& checksum = checksum16_.emplace(owner);
    wide_ = {&length, &checksum, &checksum};
  }
}

const C_CP_SECTION::FRAME& C_CP_SECTION::frame(int version) const {
  switch (form_.length) {
    case LENGTH::byte:
    case LENGTH::count: return narrow_;
    case LENGTH::word: return wide_;
    case LENGTH::word_from_7: break;
  }
  // Only word_from_7 reaches here: at version 6 it uses the byte frame, at version 7 or later the
  // word frame.
  return version >= 7 ? wide_ : narrow_;
}

std::size_t C_CP_SECTION::frame_bytes(int version) const {
  const FRAME& f = frame(version);
  // These are the bytes outside what size(0) counts, so write reserves frame_bytes plus size(0)
  // for the whole record.
  return static_cast<std::size_t>(f.length->get_size(0) + f.checksum_item->get_size(0));
}

C_CP_SECTION::~C_CP_SECTION() = default;

int C_CP_SECTION::version() {
  // The codeplug's own version applies unless the section is flagged to follow the program's
  // version or has no owner.
  if (uses_program_version || !owner) return current_codeplug_version();
  return owner->codeplug_version();
}

int C_CP_SECTION::layout_version() {
  // Only an own_version layout follows the codeplug version; any other is laid out at
  // WRITTEN_VERSION. write, size, mark and the frame choice in validate and check use this, while
  // reading uses version().
  return form_.layout == LAYOUT::own_version ? version() : WRITTEN_VERSION;
}

void C_CP_SECTION::describe(std::span<const ITEM_SPEC> record,
                            std::span<C_CP_SECTION* const> subs) {
  index_.reset();
  // Alias and rows indices in a spec count from this record's first entry, so a record described
  // after others keeps its own numbering: with base 4, alias 1 names entry 5.
  const std::size_t base = entries_.size();
  entries_.reserve(base + record.size());
  owned_.reserve(owned_.size() + record.size());
  for (const ITEM_SPEC& spec : record) {
    if (spec.alias != NO_ENTRY) {
      const std::size_t target = base + static_cast<std::size_t>(spec.alias);
      // An alias must name an earlier entry of this record, and that entry must hold an item: a
      // skip holds none, and a table cannot be shared.
      if (spec.alias < 0 || target >= entries_.size()) fatal_error("C_CP_BLK", 4);
      ENTRY& first = entries_[target];
      if (first.kind == KIND::skip || first.kind == KIND::table) fatal_error("C_CP_BLK", 4);
      first.shared = true;
      C_CP_SECTION* sub = nullptr;
      if (first.kind == KIND::offset) {
        if (spec.sub < 0 || static_cast<std::size_t>(spec.sub) >= subs.size())
          fatal_error("C_CP_BLK", 1);
        sub = subs[static_cast<std::size_t>(spec.sub)];
      }
      // The alias reuses the first entry's item, and both entries are flagged shared so that
      // copy_content copies the item only once.
      push_entry({first.kind, first.item, sub, &spec, true});
      continue;
    }
    switch (spec.cls) {
      case ITEM_CLASS::offset:
        if (spec.sub >= 0) {
          if (static_cast<std::size_t>(spec.sub) >= subs.size()) fatal_error("C_CP_BLK", 1);
          push_entry({KIND::offset, &own<C_CODE_OFFSET>(owner),
                              subs[static_cast<std::size_t>(spec.sub)], &spec});
          continue;
        }
        break;  // an offset nothing is behind: a plain item
      case ITEM_CLASS::skip:
        check_skip(spec.gate);
        push_entry({KIND::skip, nullptr, nullptr, &spec});
        continue;
      case ITEM_CLASS::table: {
        C_CODE_VALUE* count = nullptr;
        if (spec.rows == LENGTH_ENTRY) {
          // A table counted by LENGTH_ENTRY takes its rows from the narrow L; a word-only form has
          // no narrow L, which is fault 5.
          count = narrow_.length;
          if (!count) fatal_error("C_CP_BLK", 5);  // only a byte L counts rows
        } else if (spec.rows != NO_ENTRY) {
          const std::size_t at = base + static_cast<std::size_t>(spec.rows);
          if (spec.rows < 0 || at >= entries_.size()) fatal_error("C_CP_BLK", 5);
          // Otherwise the count is an earlier entry of this record, read through its value view.
          count = entries_[at].item->as_value();
        }
        std::unique_ptr<C_CP_TABLE> table = spec.make_table ? spec.make_table(owner, count) : nullptr;
        if (!table) fatal_error("C_CP_BLK", 5);
        C_CP_TABLE& ref = *table;
        owned_.push_back(std::move(table));
        push_entry({KIND::table, &ref, nullptr, &spec});
        continue;
      }
      default:
        break;
    }
    // Every other class, and an offset with no child, is built by make_item; owned_ keeps it alive
    // while the entry holds a raw pointer.
    std::unique_ptr<C_CODE> item = make_item(spec, owner);
    if (!item) fatal_error("C_CP_BLK", 2);
    C_CODE& ref = *item;
    owned_.push_back(std::move(item));
    push_entry({KIND::item, &ref, nullptr, &spec});
  }
}

// Only valid for a table entry, whose item is always a C_CP_TABLE in describe and add_table.
C_CP_TABLE& C_CP_SECTION::ENTRY::table() const { return *static_cast<C_CP_TABLE*>(item); }

C_CODE* C_CP_SECTION::item_at(std::size_t index) {
  // Numbering skips skip entries, as record_index does: in [item, skip, table], index 1 is the
  // table.
  for (auto& e : entries_) {
    if (e.kind == KIND::skip) continue;
    if (index-- == 0) return e.item;
  }
  return nullptr;
}

C_CODE* C_CP_SECTION::offset_to(const C_CP_SECTION& sub) {
  // The first offset entry aimed at sub answers; null when none is.
  for (auto& e : offset_entries())
    if (e.kind == KIND::offset && e.sub == &sub) return e.item;
  return nullptr;
}

void C_CP_SECTION::push_entry(const ENTRY& entry) {
  if (entry.kind == KIND::offset) {
    // The range runs from the first offset entry to one past the last. With offsets pushed at 3
    // and 7 it becomes [3, 8), which also holds the plain entries 4 to 6, so every user of
    // offset_entries tests kind.
    if (offsets_begin_ == offsets_end_) offsets_begin_ = entries_.size();
    offsets_end_ = entries_.size() + 1;
  }
  entries_.push_back(entry);
}

std::span<C_CP_SECTION::ENTRY> C_CP_SECTION::offset_entries() {
  return std::span(entries_).subspan(offsets_begin_, offsets_end_ - offsets_begin_);
}

std::span<const C_CP_SECTION::ENTRY> C_CP_SECTION::offset_entries() const {
  return std::span(entries_).subspan(offsets_begin_, offsets_end_ - offsets_begin_);
}

const ITEM_SPEC& C_CP_SECTION::keep_spec(const ITEM_SPEC& spec) {
  index_.reset();  // an entry is being added
  // Each spec sits behind its own pointer so its address survives made_specs_ growing, since
  // entries keep pointers to specs.
  made_specs_.push_back(std::make_unique<ITEM_SPEC>(spec));
  return *made_specs_.back();
}

void C_CP_SECTION::add(C_CODE& item, VERSION_GATE gate) {
  // The item is the caller's and is not owned here; only its version gate is recorded.
  push_entry({KIND::item, &item, nullptr, &keep_spec({.gate = gate})});
}

void C_CP_SECTION::add_table(C_CP_TABLE& table, VERSION_GATE gate) {
  push_entry({KIND::table, &table, nullptr,
                      &keep_spec({.cls = ITEM_CLASS::table, .gate = gate})});
}

void C_CP_SECTION::add_offset(C_CODE_OFFSET& offset, C_CP_SECTION& sub, const ITEM_SPEC& rules) {
  // The caller's rules are kept, with the class forced to offset so the entry is treated as one.
  ITEM_SPEC spec = rules;
  spec.cls = ITEM_CLASS::offset;
  push_entry({KIND::offset, &offset, &sub, &keep_spec(spec)});
}

void C_CP_SECTION::check_skip(VERSION_GATE gate) const {
  // Skips hold bytes the written layout dropped; a layout of the section's
  // own version writes them as zeros.
  if (form_.layout == LAYOUT::version_7 && gate.holds(WRITTEN_VERSION)) fatal_error("C_CP_BLK", 3);
}

void C_CP_SECTION::add_skip(int count, VERSION_GATE gate) {
  check_skip(gate);
  push_entry({KIND::skip, nullptr, nullptr,
                      &keep_spec({.cls = ITEM_CLASS::skip, .gate = gate, .count = count})});
}

void C_CP_SECTION::set_write_order(std::vector<C_CP_SECTION*> order) {
  write_order_ = std::move(order);
}

void C_CP_SECTION::set_validate_order(std::span<const int> entries) {
  // Indices are checked only against the entries present at this call.
  for (int i : entries)
    if (i < 0 || static_cast<std::size_t>(i) >= entries_.size()) fatal_error("C_CP_BLK", 6);
  validate_order_ = entries;
}

bool C_CP_SECTION::present(const ENTRY& e) const {
  // An offset is present when its value is nonzero; read, mark and write_child set that value.
  return e.kind == KIND::offset && e.item->get_value() != 0;
}

bool C_CP_SECTION::in_state(const ENTRY& e, int v) {
  // An entry with no validated_if predicate is always in state.
  return !e.spec->validated_if || e.spec->validated_if(owner, v);
}

int C_CP_SECTION::written_at(const ENTRY& e, int layout) {
  // An entry written_by_version follows the codeplug version even under a fixed layout.
  return e.spec->written_by_version ? version() : layout;
}

template <class F>
bool C_CP_SECTION::all_offsets_in_write_order(int v, F&& visit) {
  auto written = [&](const ENTRY& e) {
    return e.kind == KIND::offset && e.spec->gate.holds(written_at(e, v));
  };
  // The children set_write_order names come first, in its order (a child
  // named twice at its first place), then the others in record order.
  for (auto w = write_order_.begin(); w != write_order_.end(); ++w) {
    if (std::find(write_order_.begin(), w, *w) != w) continue;
    for (const ENTRY& e : offset_entries())
      if (written(e) && e.sub == *w && !visit(e)) return false;
  }
  // With write order [B, A, B] and offsets to A, C and B in record order, children are visited B,
  // A, then C.
  for (const ENTRY& e : offset_entries()) {
    if (!written(e)) continue;
    if (std::find(write_order_.begin(), write_order_.end(), e.sub) != write_order_.end()) continue;
    // The first visit that answers false ends the walk, and the caller sees false.
    if (!visit(e)) return false;
  }
  return true;
}

template <class F>
void C_CP_SECTION::for_each_in_check_order(F&& visit) {
  // A nonempty validate order replaces record order entirely: an entry it leaves out is not
  // checked, and neither is its child.
  if (!validate_order_.empty()) {
    for (int i : validate_order_) visit(entries_[static_cast<std::size_t>(i)]);
    return;
  }
  for (ENTRY& e : entries_) visit(e);
}

// Reading

void C_CP_SECTION::read(C_IMAGE_CURSOR& cursor) {
  // Nothing is read after a decode error. Later steps share the cursor in this order: frame and
  // entries, then K, then children at their offsets.
  if (get_decode_error()) return;
  const int v = version();
  // A table is empty before its row count is read, whatever follows.
  for (auto& e : entries_)
    if (e.kind == KIND::table && e.spec->gate.holds(v)) e.table().clear_rows();
  const std::size_t start = cursor.position();
  // A T that fails validation stops the read before entries, K and children, leaving T at this
  // section's type.
  if (!read_head(cursor, v)) return;
  read_entries(cursor, v);
  read_tail(start, cursor, v);
  read_children(cursor, v);
  // after_read runs only when the whole subtree was read without a decode error.
  if (!get_decode_error()) after_read(v);
}

bool C_CP_SECTION::read_head(C_IMAGE_CURSOR& cursor, int v) {
  // L is read but never bounds the reading; read_tail compares it with the bytes actually read.
  frame(v).length->read(cursor);
  type_item_.read(cursor);
  if (get_decode_error()) return false;
  if (type_item_.validate(0)) return true;
  type_item_.assign_value(form_.type);  // T only ever holds this section's type
  return false;
}

void C_CP_SECTION::read_entries(C_IMAGE_CURSOR& cursor, int v) {
  for (auto& e : entries_) {
    if (get_decode_error()) return;
    // An entry gated out at this version takes no bytes in the image.
    if (!e.spec->gate.holds(v)) continue;
    if (e.kind == KIND::skip)
      cursor.skip(static_cast<std::size_t>(e.spec->count));
    else
      e.item->read(cursor);
    // An inline child is read as soon as its offset is known; read_child works on a cursor of its
    // own, so this one goes on with the next entry.
    if (e.kind == KIND::offset && e.spec->inline_child) read_child(e, cursor, v);
  }
}

void C_CP_SECTION::read_tail(std::size_t start, C_IMAGE_CURSOR& cursor, int v) {
  const FRAME& f = frame(v);
  // L counts from T to the byte before K; a row-count L says nothing of that.
  const std::size_t after_length = start + static_cast<std::size_t>(f.length->get_size(0));
  // With a one-byte L at start 100, after_length is 101, and a cursor at 120 agrees only if L
  // holds 19, the bytes of T and the entries.
  length_agrees_ = form_.length == LENGTH::count || cursor.position() < after_length ||
                   static_cast<std::size_t>(f.length->raw_value()) ==
                       cursor.position() - after_length;
  // K is read at the cursor and covers the record from start.
  f.checksum->read_checksum(start, cursor);
  if (form_.length != LENGTH::word_from_7) return;
  // Both widths hold what was read, so a later validate or copy at either
  // version sees this record's L and K.
  const FRAME& other = &f == &narrow_ ? wide_ : narrow_;
  other.length->assign_value(f.length->raw_value());
  other.checksum->assign_checksum(*f.checksum);
}

void C_CP_SECTION::read_children(C_IMAGE_CURSOR& cursor, int v) {
  for (auto& e : offset_entries()) {
    if (get_decode_error()) return;
    // Inline children were read already with their offsets in read_entries.
    if (e.kind != KIND::offset || e.spec->inline_child) continue;
    if (e.spec->gate.holds(v))
      read_child(e, cursor, v);
    else if (!e.spec->followed.holds(v))
      e.item->set_value(0);  // a record without the offset: its child is absent
  }
}

void C_CP_SECTION::read_child(ENTRY& e, const C_IMAGE_CURSOR& cursor, int v) {
  if (get_decode_error()) return;
  // A version whose records carry no child behind this offset reads it as absent.
  if (!e.spec->followed.holds(v)) e.item->set_value(0);
  if (!present(e)) {
    // An absent child set to empty loses all its tables' rows, down its whole subtree, so no rows
    // from before the read remain.
    if (e.spec->absent == ABSENT::empty) e.sub->empty_tables();
    return;
  }
  // The offset is a position in the whole image, as cursor.at takes it and as write_child stores
  // it.
  C_IMAGE_CURSOR at = cursor.at(static_cast<std::size_t>(e.item->get_value()));
  e.sub->read(at);
}

void C_CP_SECTION::read_row_children(C_CP_TABLE& offsets, const C_IMAGE_CURSOR& cursor,
                                     int limit, const CHILD_FOR& child_for) {
  // At most limit rows are followed; a row whose offset is 0 or below has no child, and child_for
  // can also decline a row by answering null.
  const int rows = std::min(offsets.get_row_count(), limit);
  for (int row = 0; row < rows; ++row) {
    if (get_decode_error()) return;
    const long at = offsets.get_cell_value(row, 0);
    if (at <= 0) continue;
    C_IMAGE_CURSOR place = cursor.at(static_cast<std::size_t>(at));
    if (C_CP_SECTION* child = child_for(row, place)) child->read(place);
  }
}

// Writing

bool C_CP_SECTION::write(C_IMAGE_CURSOR& cursor) {
  // Writing works on a layout version; the record's L, T and entries come first, then its
  // children, then K is rewritten.
  const int v = layout_version();
  const FRAME& f = frame(v);
  const int length = size(0);
  const int widest = f.length->get_size(0) == 1 ? 0xFF : 0xFFFF;
  const std::size_t bytes = frame_bytes(v) + static_cast<std::size_t>(length);
  // A byte L whose size(0) comes to 300 exceeds 0xFF, so write answers false with nothing written;
  // the same happens when the image lacks room.
  if (length > widest || !cursor.has(bytes)) return false;
  // Bits of a shared byte that no item owns come out 0.
  auto image = cursor.image().subspan(cursor.position(), bytes);
  std::fill(image.begin(), image.end(), std::uint8_t{0});

  RECORD record;
  record.length = length;
  write_record(cursor, v, record);
  const bool children = write_children(cursor, v, record);
  reseal(cursor, record);
  // The record is written even when a child fails, and the answer reflects only the children.
  return children;
}

void C_CP_SECTION::write_record(C_IMAGE_CURSOR& cursor, int v, RECORD& record) {
  const FRAME& f = frame(v);
  // L takes size(0), the bytes of T and the entries, matching what read_tail expects of it.
  f.length->assign_value(record.length);
  length_agrees_ = true;
  f.checksum->start();
  record.start = cursor.position();
  // Entries gated out stay NOT_WRITTEN, so rewrite cannot patch them later.
  record.places.assign(entries_.size(), NOT_WRITTEN);
  f.length->write(cursor);
  type_item_.write(cursor);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ENTRY& e = entries_[i];
    if (!e.spec->gate.holds(written_at(e, v))) continue;
    record.places[i] = cursor.position();
    if (e.kind == KIND::skip)
      cursor.skip(static_cast<std::size_t>(e.spec->count));
    else
      e.item->write(cursor);
  }
  // The place of K is kept so that reseal can rewrite it after offsets change.
  record.checksum_at = cursor.position();
  f.checksum->write_checksum(record.start, cursor);
}

bool C_CP_SECTION::write_children(C_IMAGE_CURSOR& cursor, int v, const RECORD& record) {
  // Only offsets made nonzero by mark or a read get a child placed; a zero offset is skipped and
  // stays 0.
  return all_offsets_in_write_order(
      v, [&](const ENTRY& e) { return !present(e) || write_child(e, cursor, record); });
}

bool C_CP_SECTION::write_child(const ENTRY& e, C_IMAGE_CURSOR& cursor, const RECORD& record) {
  // Each child goes where the cursor stands, after its parent's K, and a position past 0xFFFF
  // cannot be held by an offset, so the write fails.
  if (cursor.position() > LAST_OFFSET) return false;
  e.item->set_value(static_cast<long>(cursor.position()));
  // Patching the offset into the parent's record makes its K stale until reseal.
  rewrite(cursor, record, *e.item);
  // The child places its own children right after itself, so a subtree's records are laid out
  // depth first.
  return e.sub->write(cursor);
}

bool C_CP_SECTION::write_row_children(C_CP_TABLE& offsets,
                                      std::span<C_CP_SECTION* const> children,
                                      C_IMAGE_CURSOR& cursor, const RECORD& record) {
  const int rows = offsets.get_row_count();
  for (int row = 0; row < rows; ++row) {
    const auto i = static_cast<std::size_t>(row);
    // Rows beyond the children span get offset 0 and no child.
    C_CP_SECTION* child = i < children.size() ? children[i] : nullptr;
    if (child && cursor.position() > LAST_OFFSET) return false;
    offsets.set_cell_value(child ? static_cast<long>(cursor.position()) : 0, row, 0);
    if (child && !child->write(cursor)) return false;
  }
  // The whole table is rewritten once at its place in this record; a table that is not a written
  // entry here is left as it stood.
  rewrite(cursor, record, offsets);
  return true;
}

void C_CP_SECTION::rewrite(const C_IMAGE_CURSOR& cursor, const RECORD& record,
                           const C_CODE& item) {
  for (std::size_t i = 0; i < entries_.size() && i < record.places.size(); ++i) {
    // The first entry holding this item at a recorded place is patched, so an item shared by
    // aliases is rewritten only where it was written.
    if (entries_[i].item != &item || record.places[i] == NOT_WRITTEN) continue;
    C_IMAGE_CURSOR at = cursor.at(record.places[i]);
    entries_[i].item->write(at);
    return;
  }
}

void C_CP_SECTION::reseal(const C_IMAGE_CURSOR& cursor, const RECORD& record) {
  C_IMAGE_CURSOR at = cursor.at(record.checksum_at);
  // K is summed again from the record start, now that patched offsets have changed the record's
  // bytes.
  frame(layout_version()).checksum->write_checksum(record.start, at);
}

// Validating and checking

std::size_t C_CP_SECTION::record_index(const ENTRY& e) const {
  // The numbering matches item_at: skips are not counted.
  std::size_t index = 0;
  for (const ENTRY& other : entries_) {
    if (&other == &e) break;
    if (other.kind != KIND::skip) ++index;
  }
  return index;
}

bool C_CP_SECTION::validate(int reserved, C_DEPEND_LIST* list) {
  bool valid = true;
  auto note = [&](SECTION_FAULT_KIND kind, int detail) {
    if (list) list->note_fault({form_.type, kind, detail});
  };
  auto entry_fault = [&](const ENTRY& e) {
    note(SECTION_FAULT_KIND::unnamed_entry, static_cast<int>(record_index(e)));
  };
  // A frame item (L, T or K) is never a field: its failure is a section fault.
  auto check_frame = [&](C_CODE* item, SECTION_FAULT_KIND kind) {
    if (item->validate(0)) return;
    valid = false;
    note(kind, 0);
  };
  auto check_item = [&](const ENTRY& e) {
    if (e.item->validate(0)) return;
    valid = false;
    // An item with no dictionary field is reported as an unnamed entry by its record index; one
    // with a field is listed whole, with row and column -1.
    if (e.item->get_id() == NO_FIELD)
      entry_fault(e);
    else if (list)
      list->add(e.item->get_id(), 1, -1, -1);
  };
  // A failing table lists each failing cell.
  auto check_table = [&](const ENTRY& e) {
    C_CP_TABLE& table = e.table();
    if (table.validate(0)) return;
    valid = false;
    if (table.get_id() == NO_FIELD) return entry_fault(e);
    const bool cells = e.spec->cells_listed;
    // Without cells_listed the table is listed once as a whole; with it, each failing cell is
    // listed by row and column.
    if (list && !cells) list->add(table.get_id(), 1, -1, -1);
    for (int row = 0; list && cells && row < table.get_row_count(); ++row)
      for (int col = 0; col < table.columns(); ++col)
        if (!table.validate_cell(row, col, 0)) list->add(table.get_id(), 1, row, col);
  };
  // Entries are gated by the codeplug version, while the frame follows the layout version.
  const int v = version();
  const FRAME& f = frame(layout_version());
  if (form_.frame_checked) {
    check_frame(f.length, SECTION_FAULT_KIND::length);
    check_frame(&type_item_, SECTION_FAULT_KIND::type_byte);
  }
  for_each_in_check_order([&](ENTRY& e) {
    if (e.kind == KIND::skip) return;
    if (e.validated().holds(v) && in_state(e, v)) {
      if (e.kind == KIND::table)
        check_table(e);
      else
        check_item(e);
    }
    if (e.kind != KIND::offset || !e.descended().holds(v)) return;
    // Descending into the child does not depend on whether the offset itself was validated.
    if (present(e)) {
      if (!e.sub->validate(reserved, list)) valid = false;
    } else if (e.spec->required) {
      valid = false;
      // The fault's detail is the missing child's type.
      note(SECTION_FAULT_KIND::missing_sub_section, e.sub->type());
    }
  });
  // A K that fails under an L that was not the record's length tells of L.
  if (form_.frame_checked && form_.checksum_checked)
    check_frame(f.checksum_item,
                length_agrees_ ? SECTION_FAULT_KIND::checksum : SECTION_FAULT_KIND::length);
  return valid;
}

CHECK_RESULT C_CP_SECTION::check(int reserved) {
  bool invalid = false, dependent = false;
  auto note = [&](int result) {
    if (result == CHECK_DEPENDENT_RANGE)
      dependent = true;
    else if (result != CHECK_VALID)
      invalid = true;
  };
  const int v = version();
  const FRAME& f = frame(layout_version());
  if (form_.frame_checked) {
    note(f.length->check_content(1));
    note(type_item_.check_content(1));
  }
  for_each_in_check_order([&](ENTRY& e) {
    if (e.kind == KIND::skip) return;
    // An entry's reported flag decides whether its check_content reports; frame items always
    // report.
    if (e.spec->checked && e.checked_at().holds(v) && in_state(e, v))
      note(e.kind == KIND::table ? check_table(e.table())
                                 : e.item->check_content(e.spec->reported ? 1 : 0));
    if (e.kind != KIND::offset || !e.descended().holds(v)) return;
    if (present(e))
      note(e.sub->check(reserved));
    else if (e.spec->required)
      note(CHECK_INVALID);
  });
  if (form_.frame_checked && form_.checksum_checked) note(f.checksum_item->check_content(1));
  // Any invalid result outranks a dependent one.
  return invalid ? CHECK_INVALID : dependent ? CHECK_DEPENDENT_RANGE : CHECK_VALID;
}

// A table has no value of its own: it answers through its validate.
CHECK_RESULT C_CP_SECTION::check_table(C_CP_TABLE& table) {
  return table.validate(0) ? CHECK_VALID : CHECK_INVALID;
}

CHECK_RESULT fold_check(CHECK_RESULT so_far, CHECK_RESULT next) {
  auto rank = [](CHECK_RESULT r) {
    // Any result other than valid or dependent counts as invalid.
    return r == CHECK_VALID ? 0 : r == CHECK_DEPENDENT_RANGE ? 1 : 2;
  };
  // Folding dependent with valid gives dependent; folding dependent with an invalid result gives
  // invalid.
  const int worst = std::max(rank(so_far), rank(next));
  return worst == 0 ? CHECK_VALID : worst == 1 ? CHECK_DEPENDENT_RANGE : CHECK_INVALID;
}

// Size, clear, mark, copy

int C_CP_SECTION::size(int whole) {
  const int v = layout_version();
  // size(0) is T plus the written entries, L's value; size(1) adds L, K and every present child's
  // whole size, as write lays them out.
  int bytes = type_item_.get_size(0);
  for (auto& e : entries_)
    if (e.spec->gate.holds(written_at(e, v)))
      bytes += e.kind == KIND::skip ? e.spec->count : e.item->get_size(0);
  if (!whole) return bytes;
  bytes += static_cast<int>(frame_bytes(v));
  for (auto& e : offset_entries())
    if (e.spec->gate.holds(written_at(e, v)) && present(e)) bytes += e.sub->size(1);
  return bytes;
}

void C_CP_SECTION::clear() {
  for (auto& e : entries_) {
    // Only tables and offsets flagged cleared are reset; plain items keep their values.
    if (e.kind == KIND::table) {
      e.table().clear_rows();
    } else if (e.kind == KIND::offset && e.spec->cleared) {
      e.sub->clear();
      e.item->set_value(0);
    }
  }
}

void C_CP_SECTION::empty_tables() {
  // Every offset is followed whether present or not, and no offset value is changed.
  for (auto& e : entries_) {
    if (e.kind == KIND::table)
      e.table().clear_rows();
    else if (e.kind == KIND::offset)
      e.sub->empty_tables();
  }
}

bool C_CP_SECTION::child_present(const C_CP_SECTION& sub) const {
  for (const auto& e : offset_entries())
    if (e.kind == KIND::offset && e.sub == &sub) return present(e);
  return false;
}

int C_CP_SECTION::table_rows() {
  for (auto& e : entries_)
    if (e.kind == KIND::table) return e.table().get_row_count();
  return 0;
}

void C_CP_SECTION::mark() {
  // A section with no offset entries has nothing to mark.
  if (offset_entries().empty()) return;  // a leaf: nothing to mark
  const int layout = layout_version();
  const int v = version();
  for (auto& e : offset_entries()) {
    if (e.kind != KIND::offset || !e.spec->gate.holds(written_at(e, layout))) continue;
    // Children are marked first, so the whole subtree's offsets are set in one call.
    e.sub->mark();
    if (e.spec->mark == MARK::keep) continue;
    // A rows mark over a child whose first table holds 5 rows sets the offset to 5; one holding 0
    // rows sets 0, leaving that child absent and unwritten.
    const long value = e.spec->mark == MARK::rows ? e.sub->table_rows() : 1;
    e.item->set_value(e.spec->marked.holds(v) ? value : 0);
  }
}

void C_CP_SECTION::copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) {
  // A copy between sections with different entry counts or types, or onto itself, does nothing.
  if (&other == this || other.entries_.size() != entries_.size() || other.type() != type()) return;
  for (auto [mine, theirs] : {std::pair{&narrow_, &other.narrow_}, std::pair{&wide_, &other.wide_}}) {
    // A frame is copied only when both sections built it.
    if (!mine->length || !theirs->length) continue;
    mine->length->copy_from(*theirs->length);
    mine->checksum_item->copy_from(*theirs->checksum_item);
  }
  length_agrees_ = other.length_agrees_;
  const int v = version();
  const bool by_version = form_.layout == LAYOUT::own_version;
  const bool whole = scope == COPY_SCOPE::whole;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    ENTRY& mine = entries_[i];
    const ENTRY& theirs = other.entries_[i];
    if (mine.kind == KIND::skip) continue;
    // A whole copy takes every entry some layout stores, as it is stored, at
    // any version; what none stores (views of other items, bits never read)
    // holds nothing to take.
    COPY rule = mine.spec->copy;
    // A whole copy takes every entry raw, except a none entry whose gate holds no version.
    if (whole && !(rule == COPY::none && never_stored(mine.spec->gate))) rule = COPY::raw;
    if (rule == COPY::none) continue;
    // Entries sharing an item copy it once, as the one this version holds.
    if (!whole && (by_version || mine.shared) && !mine.spec->gate.holds(v)) continue;
    if (rule == COPY::raw) {
      mine.item->copy_from(*theirs.item);
    } else if (auto* text = dynamic_cast<C_CODE_STRING*>(mine.item)) {
      text->set_string(theirs.item->get_string());
    } else {
      mine.item->set_value(theirs.item->get_value());
    }
    // An offset's child is copied with the same scope.
    if (mine.kind == KIND::offset) mine.sub->copy_content(*theirs.sub, scope);
  }
  if (!whole) return;
  // A table's copy counts the rows it took; the record's count is the other's.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].kind != KIND::table) continue;
    C_CODE_VALUE* count = entries_[i].table().row_count_item();
    const C_CODE_VALUE* theirs = other.entries_[i].table().row_count_item();
    if (count && theirs) count->copy_from(*theirs);
  }
}

struct C_CP_SECTION::ITEM_INDEX {
  POOL_VECTOR<C_CODE*> items;
  POOL_VECTOR<std::size_t> views;  // positions of items whose get_id may differ
  // The first position of each dictionary field (NOT_INDEXED: none).
  std::array<std::size_t, FIELD_COUNT> first;
};

C_CODE* C_CP_SECTION::find_item(int field) {
  if (field == NO_FIELD) return nullptr;
  // The index is built on first use; describe and keep_spec drop it when entries change.
  if (!index_) {
    index_ = std::make_unique<ITEM_INDEX>();
    index_->first.fill(NOT_INDEXED);
    index_items(*index_);
  }
  const auto& items = index_->items;
  std::size_t at = 0;
  if (field >= 0 && field < FIELD_COUNT) {
    // A field with no item gives NOT_INDEXED, clamped to the item count, which answers null unless
    // a view below matches.
    at = std::min(index_->first[static_cast<std::size_t>(field)], items.size());
  } else {  // beyond the dictionary: looked for item by item
    while (at < items.size() && items[at]->id != field) ++at;
  }
  // A table answering for another view of itself is found by either field.
  // Before `at` it can only be by its view's, and whether the view is active
  // costs a lookup, so that is asked last.
  for (std::size_t view : index_->views) {
    if (view >= at) break;
    C_CODE* item = index_->items[view];
    if (item->view_field() == field && item->get_id() == field) return item;
  }
  return at < items.size() ? items[at] : nullptr;
}

void C_CP_SECTION::index_items(ITEM_INDEX& index) const {
  for (const auto& e : entries_) {
    if (e.kind == KIND::skip) continue;
    const std::size_t at = index.items.size();
    // A table with a view is noted by position so find_item can also ask it by its view's field.
    if (e.kind == KIND::table && e.item->has_view()) index.views.push_back(at);
    const int id = e.item->id;
    if (id >= 0 && id < FIELD_COUNT && index.first[static_cast<std::size_t>(id)] == NOT_INDEXED)
      index.first[static_cast<std::size_t>(id)] = at;
    index.items.push_back(e.item);
    // A child's items follow its offset depth first, so for a field held both before the offset
    // and in the child, the parent's item comes first.
    if (e.kind == KIND::offset) e.sub->index_items(index);
  }
}
