/*
 * Holds one codeplug: an internal part, an external part with the personality list, and one
 * working copy per personality kind, of which the current kind's is live. The current personality
 * is edited in its working copy. load fills the copy from a list slot, and store_working_copy
 * writes it back before any write or size of the external part. find_item maps a field number to
 * the item of whichever part holds it. Imports read file bodies into a working copy under the
 * file's version and adopt them into the current slot. Two program-wide codeplugs, current and
 * backup, serve the installed hooks.
 */
#include "codeplug/codeplug.h"

#include <algorithm>

#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/edition.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/image_cursor.h"
#include "codeplug/radio_tables.h"
#include "services/c_error.h"
#include "services/fatal_error.h"

namespace {

// The network record's two unnamed bytes behind the 0x94 offset (from version 6).
constexpr std::size_t NETWORK_KEPT_BYTES[] = {6, 7};
// Below this version the network identity lives in the network record itself.
constexpr int NETWORK_DATA_VERSION = 6;

// The version a codeplug has after a personality file was imported into it:
// the network planner edits the file at the version it was written in, the
// dealer's codeplug keeps its own.
int version_after_personality_import(int before, int file_version) {
  // Example: a version 5 codeplug importing a version 7 file ends at 7 in a network edition and
  // stays at 5 in any other.
  return (program_edition().edition_mask & EDITION_NETWORK) != 0 ? file_version : before;
}

// Dictionary records that show the item of another field in another form.
struct SHOWN_ITEM {
  int record;
  int item;  // the field number the item carries
};
// find_item scans every entry and replaces the field wherever the record matches, so a record
// listed here is looked up as its item.
constexpr SHOWN_ITEM SHOWN_ITEMS[] = {
    // Check boxes and values that share one item.
    {F_CLIM_ENABLE, F_CLIM},
    {F_CLIME_ENABLE, F_CLIME},
    {F_TSC_ABB_DIAL_ENABLE, F_TSC_ABB_DIAL_LIMIT},
    {F_TX_POWER_LEVEL, F_LOW_POWER_DISPATCHER},
    // Bytes shown in binary as well.
    {F_NETWORK_OPERATOR_ID_B, F_NETWORK_OPERATOR_ID_H},
    {F_RADIO_CONFIG_BYTE1_B_4A, F_RADIO_CONFIG_BYTE1_4A},
    {F_RADIO_CONFIG_BYTE2_B_4A, F_RADIO_CONFIG_BYTE2_4A},
    {F_RADIO_CONFIG_BYTE3_B_4A, F_RADIO_CONFIG_BYTE3_4A},
    {F_RADIO_CONFIG_BYTE4_B_4A, F_RADIO_CONFIG_BYTE4_4A},
    {F_RADIO_CONFIG_BYTE5_B_4A, F_RADIO_CONFIG_BYTE5_4A},
    // Numbers computed for display from the stored numbering.
    {F_MPT1327_OWN_PREFIX, F_OWN_PREFIX},
    {F_MPT1327_OWN_IDENT, F_OWN_FLEET_INDIVIDUAL_NUMBER},
    {F_ANN_OWN_IDENT, F_OWN_FLEET_INDIVIDUAL_NUMBER},
    {F_ANN_OWN_PREFIX, F_ANN_OWN_NO_PREFIX},
    // The own-group table in its ANN view.
    {F_ANN_OWN_GROUP_NUMBERS, F_OWN_GROUP_NUMBERS},
};

}  // namespace

// The working copies and new_kind are built against this codeplug. An empty image leaves every
// part as constructed, with nothing decoded.
C_CODEPLUG::C_CODEPLUG(std::span<std::uint8_t> image)
    : internal(this),
      external(this),
      trunked_copy(this),
      conventional_copy(this),
      new_kind(this, NO_FIELD, 0, 1, 1, 0xFF, 0) {
  trunked = &trunked_copy;
  conventional = &conventional_copy;
  external_root = &external;
  state = &state_flags;
  if (!image.empty()) decode_image(image);
}

C_CODEPLUG::~C_CODEPLUG() = default;

int C_CODEPLUG::codeplug_version() { return external.version_item().get_version(); }

C_CODE* C_CODEPLUG::internal_model_number() { return &internal.model_number(); }

long C_CODEPLUG::band_code() { return internal.section_02.band_code().get_value(); }

C_CP_PERSONALITY& C_CODEPLUG::working_copy(int kind) {
  if (kind == CONVENTIONAL_KIND) return conventional_copy;
  return trunked_copy;
}

int C_CODEPLUG::personality_count() { return list().slots(); }

int C_CODEPLUG::current_index() { return static_cast<int>(current_index_item().get_value()); }

C_CP_PERSONALITY* C_CODEPLUG::personality(int index) { return list().personality(index - 1); }

// Order matters. Fixed special fields come first, then row fields are sent to the channel table
// and shown records are remapped. The first part that has the item wins: internal, external, then
// the trunked and the conventional working copy. Example: F_CLIM_ENABLE becomes F_CLIM, which is
// found in whichever part holds it.
C_CODE* C_CODEPLUG::find_item(int field) {
  if (field == NO_FIELD) return nullptr;
  if (field == F_PERSONALITY_TYPE) return &new_kind;
  if (field == F_EXTERNAL_ALARM_MODE) {
    // Only a trunked working copy has the alarm item; any other answers nullptr.
    auto* personality = dynamic_cast<C_CP_TRUNKED_PERS*>(trunked);
    return personality ? &personality->unit.external_alarm_mode() : nullptr;
  }
  // The details of one conventional channel are cells of the channel table.
  if (find_field_by_number(field)->is_row()) field = F_CONVENTIONAL_PERSONALITIES;
  for (const SHOWN_ITEM& shown : SHOWN_ITEMS)
    if (shown.record == field) field = shown.item;
  if (C_CODE* item = internal.find_item(field)) return item;
  if (C_CODE* item = external.find_item(field)) return item;
  if (trunked)
    if (C_CODE* item = trunked->find_item(field)) return item;
  return conventional ? conventional->find_item(field) : nullptr;
}

// Image

bool C_CODEPLUG::decode_image(std::span<std::uint8_t> image) {
  // The version comes from current_codeplug_version, not from this codeplug's own item, and is
  // read before anything is cleared.
  const int v = current_codeplug_version();
  internal.clear();
  external.clear();
  // An image without personalities is of the kind a new codeplug has,
  // whatever the data decoded before left.
  current_kind = TRUNKED_KIND;
  C_IMAGE_CURSOR cursor(image);
  internal.read(cursor);
  // The external part is read from a fixed offset, not from where the internal read ended.
  C_IMAGE_CURSOR external_part = cursor.at(v < 7 ? OLD_EXTERNAL_PART_AT : EXTERNAL_PART_AT);
  read_external_part(external_part);
  // Success means only that the decode error flag is clear after both parts.
  return !get_decode_error();
}

void C_CODEPLUG::read_external_part(C_IMAGE_CURSOR& cursor) {
  external.read(cursor);
  // An index of 0 means no current personality, and no load is tried. After a failed load, the
  // first slot that loads becomes current; if none loads, the index stays as settled.
  const int index = list().options.section_81.settle_current_index(personality_count());
  if (get_decode_error() || index == 0 || load(index)) return;
  // The current slot led nowhere in the image: the first entry there is.
  for (int i = 1; i <= personality_count(); ++i)
    if (load(i)) {
      current_index_item().set_value(i);
      return;
    }
}

bool C_CODEPLUG::encode_image(std::span<std::uint8_t> image) {
  C_IMAGE_CURSOR cursor(image);
  // A failed internal write returns false without touching last_error. Only a too-short image or a
  // failed external write reports IMAGE_TOO_LARGE.
  if (!write_internal_part(cursor)) return false;
  C_IMAGE_CURSOR external_part = cursor.at(EXTERNAL_PART_AT);
  if (image.size() < static_cast<std::size_t>(EXTERNAL_PART_AT) ||
      !write_external_part(external_part)) {
    last_error.set(ERROR_CATEGORY_FORMAT, IMAGE_TOO_LARGE);
    return false;
  }
  return true;
}

bool C_CODEPLUG::encode_whole_image(std::vector<std::uint8_t>& image) {
  // Zero-filled and sized to the external part's offset plus its whole size, which already
  // includes EXTERNAL_RESERVE.
  image.assign(static_cast<std::size_t>(get_external_size(1) + EXTERNAL_PART_AT), 0);
  return encode_image(image);
}

bool C_CODEPLUG::write_internal_part(C_IMAGE_CURSOR& cursor) {
  internal.mark();
  return internal.write(cursor);
}

bool C_CODEPLUG::write_external_part(C_IMAGE_CURSOR& cursor) {
  external.mark();
  // The current personality's edits go into its slot before the list is written.
  store_working_copy();
  return external.write(cursor);
}

bool C_CODEPLUG::write_trunked_personality(std::span<std::uint8_t> body) {
  mark_sections();
  C_IMAGE_CURSOR cursor(body);
  return trunked_copy.write(cursor);
}

bool C_CODEPLUG::write_current_personality(std::span<std::uint8_t> body) {
  mark_sections();
  C_IMAGE_CURSOR cursor(body);
  return working_copy(current_kind).write(cursor);
}

void C_CODEPLUG::prepare() {
  internal.prepare();
  external.prepare();
  working_copy(current_kind).prepare();
}

void C_CODEPLUG::mark_sections() {
  internal.mark();
  external.mark();
  working_copy(current_kind).mark();
}

// Sizes

int C_CODEPLUG::get_external_size(int whole) {
  external.mark();
  store_working_copy();
  return external.size(whole) + EXTERNAL_RESERVE;
}

int C_CODEPLUG::get_size(int whole) {
  mark_sections();
  return internal.size(whole) + get_external_size(whole);
}

bool C_CODEPLUG::room_for_personality() {
  // The list record's one-byte L limits the count as well as the bytes do.
  if (!list().room_for_personality()) return false;
  // A value of 1 in new_kind asks for conventional and anything else for trunked; a fresh
  // personality of that kind is built only to take its whole size.
  const int kind = new_kind.get_value() == 1 ? CONVENTIONAL_KIND : TRUNKED_KIND;
  const int fresh = make_personality(kind, this)->size(1);
  return get_external_size(1) + fresh <= EXTERNAL_PART_LIMIT;
}

// The personality list

void C_CODEPLUG::store_working_copy() {
  const int c = current_index();
  C_CP_PERSONALITY* slot = personality(c);
  if (!slot) return;
  // Marked first, so the slot leads to every part the copy holds now.
  working_copy(current_kind).mark();
  // A slot of the other kind is replaced by one of the working copy's kind; if the replacement
  // yields no slot, nothing is stored.
  if (slot->kind != current_kind) slot = list().replace_personality(c - 1, current_kind);
  if (slot) slot->copy_from(working_copy(current_kind));
}

bool C_CODEPLUG::load(int index) {
  C_CP_PERSONALITY* slot = personality(index);
  if (!slot) return false;
  // Whole: nothing of the personality held before stays in the working copy.
  working_copy(slot->kind).copy_whole(*slot);
  current_kind = slot->kind;
  return true;
}

bool C_CODEPLUG::select_personality(int index) {
  if (!personality(index)) return false;
  mark_sections();
  // Stored before the load, so the edits of the personality being left stay in its slot.
  store_working_copy();
  load(index);
  current_index_item().set_value(index);
  return true;
}

bool C_CODEPLUG::add_personality(int kind, int no_table_row) {
  C_CP_PERSONALITY_LIST& l = list();
  // Slots beyond the rows (left by clear_personalities) give way first.
  while (l.remove_personality(l.slots())) {
  }
  l.add_personality(kind);
  // With no_table_row set, no table row is added. When the row cannot be added, the new slot is
  // removed again and false is returned.
  if (!no_table_row && !l.table().add_row()) {
    l.remove_personality(l.slots());
    return false;
  }
  personality_present().set_value(1);
  return true;
}

bool C_CODEPLUG::add_trunked_personality(int no_table_row) {
  return add_personality(TRUNKED_KIND, no_table_row);
}

bool C_CODEPLUG::add_conventional_personality(int no_table_row) {
  return add_personality(CONVENTIONAL_KIND, no_table_row);
}

bool C_CODEPLUG::delete_personality(int index) {
  const int n = personality_count();
  if (index < 1 || index > n) return false;
  int c = current_index();
  // A current index below 1 while personalities exist stops the program.
  if (c < 1) fatal_error("C_CP_BLK", 1857);
  // Another entry goes: the current one keeps its edits and stays current.
  if (c != index) {
    mark_sections();
    store_working_copy();
  }
  list().remove_personality(index - 1);
  list().table().delete_row(index - 1);
  const int left = n - 1;
  if (left == 0) personality_present().set_value(0);
  // Example: of 3 entries with 2 current, deleting 1 makes c 1, the same personality, and deleting
  // 2 keeps c at 2, now the former third. With 3 current, deleting 3 leaves 2 entries and makes c
  // 2.
  if (index < c || left < c) --c;
  mark_sections();
  if (left > 0) load(c);
  current_index_item().set_value(left > 0 ? c : 0);
  return true;
}

void C_CODEPLUG::clear_personalities() {
  // Only the counts, the index and the flags are reset; the list's slots stay until
  // add_personality removes them.
  personality_count_item().set_value(0);
  current_index_item().set_value(0);
  state_flags = CODEPLUG_FLAGS{};
  // Emptied, it is of the kind and version a new codeplug has, whatever the
  // last personality or an opened file left.
  current_kind = TRUNKED_KIND;
  external.version_item().set_version(WRITTEN_VERSION);
}

// Copies

C_CODEPLUG& C_CODEPLUG::assign(C_CODEPLUG& other) {
  // Self-assignment does nothing. Otherwise every part and both working copies are cleared, so the
  // working copy of the kind other is not using stays empty.
  if (&other == this) return *this;
  internal.clear();
  external.clear();
  trunked_copy.clear();
  conventional_copy.clear();
  other.mark_sections();
  internal.copy_whole(other.internal);
  external.copy_whole(other.external);
  current_kind = other.current_kind;
  working_copy(current_kind).copy_whole(other.working_copy(current_kind));
  return *this;
}

void C_CODEPLUG::copy_network_parts(C_CODEPLUG& other) {
  other.mark_sections();
  // Only the network and hunt parts of other's trunked working copy are copied; no slot is
  // touched.
  trunked_copy.network.copy_from(other.trunked_copy.network);
  trunked_copy.hunt.copy_from(other.trunked_copy.hunt);
}

void C_CODEPLUG::copy_current_personality(C_CODEPLUG& other) {
  if (other.current_kind == CONVENTIONAL_KIND)
    copy_conventional_personality(other);
  else
    copy_trunked_personality(other);
}

int C_CODEPLUG::current_or_first() {
  const int c = current_index();
  if (personality(c)) return c;
  // An empty list gets a trunked personality with a table row, and 0 is returned only when that
  // fails. If personalities exist but the current index names none, the first becomes current.
  if (personality_count() == 0 && !add_trunked_personality(0)) return 0;
  current_index_item().set_value(1);
  return 1;
}

C_CP_PERSONALITY* C_CODEPLUG::slot_of_kind(int index, int kind) {
  C_CP_PERSONALITY* slot = personality(index);
  if (slot && slot->kind == kind) return slot;
  // A slot of another kind, or no slot, is replaced with one of this kind; callers treat a null
  // result as no slot.
  return list().replace_personality(index - 1, kind);
}

void C_CODEPLUG::adopt_trunked() {
  const int c = current_or_first();
  auto* entry = c ? dynamic_cast<C_CP_TRUNKED_PERS*>(slot_of_kind(c, TRUNKED_KIND)) : nullptr;
  if (!entry) return;
  // Only section_82, unit and the dealer hunt lists come from the working copy; the rest of the
  // slot, its network among them, stays. Above version 5 the tables are synchronised, then the
  // working copy takes the whole slot back so both agree.
  entry->section_82.copy_from(trunked_copy.section_82);
  entry->unit.copy_from(trunked_copy.unit);
  entry->hunt.lists.dealer.copy_from(trunked_copy.hunt.lists.dealer);
  if (codeplug_version() > 5) synchronise_tables(*entry);
  trunked_copy.copy_from(*entry);
  current_kind = TRUNKED_KIND;
  personality_present().set_value(1);
}

void C_CODEPLUG::adopt_conventional() {
  const int c = current_or_first();
  C_CP_PERSONALITY* entry = c ? slot_of_kind(c, CONVENTIONAL_KIND) : nullptr;
  if (!entry) return;
  entry->copy_from(conventional_copy);
  current_kind = CONVENTIONAL_KIND;
  personality_present().set_value(1);
}

void C_CODEPLUG::copy_trunked_personality(C_CODEPLUG& other) {
  // The network kept is the one the working copy holds (a network read just
  // before, say): into the slot first, where the copy takes it from.
  store_working_copy();
  trunked_copy.copy_from(other.trunked_copy);
  adopt_trunked();
}

void C_CODEPLUG::copy_conventional_personality(C_CODEPLUG& other) {
  store_working_copy();
  conventional_copy.copy_from(other.conventional_copy);
  adopt_conventional();
}

void C_CODEPLUG::change_network(C_CODEPLUG& other) {
  other.mark_sections();
  C_CP_NETWORK& mine = trunked_copy.network;
  // The data and extra offsets and the two kept bytes are read before the copy and put back after
  // it, so they survive the other network.
  C_CODE* kept_items[] = {mine.offset_to(mine.data), mine.item_at(NETWORK_KEPT_BYTES[0]),
                          mine.item_at(NETWORK_KEPT_BYTES[1]), mine.offset_to(mine.extra)};
  long kept[std::size(kept_items)] = {};
  for (std::size_t i = 0; i < std::size(kept_items); ++i) kept[i] = kept_items[i]->get_value();
  C_CP_NETWORK_EXTRA extra(this);
  extra.copy_from(mine.extra);

  mine.copy_from(other.trunked_copy.network);
  mine.extra.copy_from(extra);
  for (std::size_t i = 0; i < std::size(kept_items); ++i) kept_items[i]->set_value(kept[i]);

  auto theirs = [&other](int field) {
    C_CODE* item = other.trunked_item(field);
    return item ? item->get_value() : 0L;
  };
  static constexpr int identity[] = {F_NETWORK_TYPE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA,
                                     F_LENGTH_OF_ZONE};
  C_CP_TABLE& data = mine.data.table();
  // Row 0 of the data table takes the identity fields in column order. A field missing from other
  // counts as 0, and if no row can be added, no cell is set.
  if (data.get_row_count() == 0) data.add_row();
  if (data.get_row_count() > 0)
    for (int col = 0; col < 4; ++col) data.set_cell_value(theirs(identity[col]), 0, col);
  for (int field : {F_SUPPRESS_COMPREHENSIVE_HUNT, F_HOME_ZONE})
    if (C_CODE* item = trunked_item(field)) item->set_value(theirs(field));
}

// Imports

void C_CODEPLUG::seed_list_networks() {
  for (int i = 1; i <= personality_count(); ++i)
    if (auto* entry = dynamic_cast<C_CP_TRUNKED_PERS*>(personality(i))) {
      // Each trunked entry is seeded while designated, as each_personality does for entries
      // outside the working copy.
      const DESIGNATION designated(*this, *entry);
      entry->network.seed_network_data();
    }
}

void C_CODEPLUG::set_version(int version) {
  // Seeding happens only when the version crosses from below NETWORK_DATA_VERSION to at least it;
  // both the list entries and the trunked working copy are seeded.
  const bool promoted = codeplug_version() < NETWORK_DATA_VERSION && version >= NETWORK_DATA_VERSION;
  external.version_item().set_version(version);
  if (!promoted) return;
  seed_list_networks();
  trunked_copy.network.seed_network_data();
}

void C_CODEPLUG::read_file_body(C_CP_SECTION& copy, std::span<std::uint8_t> body,
                                int file_version, int after) {
  copy.clear();
  // The version item holds file_version only while the body is read, then holds after.
  external.version_item().set_version(file_version);
  C_IMAGE_CURSOR cursor(body);
  copy.read(cursor);
  external.version_item().set_version(after);
}

void C_CODEPLUG::import_network_file(std::span<std::uint8_t> body, int file_version) {
  const int before = codeplug_version();
  read_file_body(trunked_copy, body, file_version, 7);
  if (file_version < NETWORK_DATA_VERSION) trunked_copy.network.seed_network_data();
  if (before < NETWORK_DATA_VERSION) seed_list_networks();

  const int c = current_or_first();
  auto* entry = c ? dynamic_cast<C_CP_TRUNKED_PERS*>(personality(c)) : nullptr;
  // The caller makes sure the current personality is trunked.
  if (!entry) return;
  // The entry's own dealer hunt lists are taken into the working copy first, so copying the hunt
  // part into the entry keeps them.
  trunked_copy.hunt.lists.dealer.copy_from(entry->hunt.lists.dealer);
  entry->network.copy_from(trunked_copy.network);
  entry->hunt.copy_from(trunked_copy.hunt);
  synchronise_tables(*entry);
  trunked_copy.copy_from(*entry);
  personality_present().set_value(1);
}

void C_CODEPLUG::import_trunked_personality_file(std::span<std::uint8_t> body, int file_version) {
  const int before = codeplug_version();
  const int after = version_after_personality_import(before, file_version);
  read_file_body(trunked_copy, body, file_version, after);
  // The working copy is seeded only if the file predates network data and the codeplug will hold
  // it afterwards.
  if (file_version < NETWORK_DATA_VERSION && after >= NETWORK_DATA_VERSION)
    trunked_copy.network.seed_network_data();
  if (before < NETWORK_DATA_VERSION && after >= NETWORK_DATA_VERSION) seed_list_networks();
  adopt_trunked();
}

void C_CODEPLUG::import_conventional_personality_file(std::span<std::uint8_t> body,
                                                      int file_version) {
  const int before = codeplug_version();
  const int after = version_after_personality_import(before, file_version);
  read_file_body(conventional_copy, body, file_version, after);
  if (before < NETWORK_DATA_VERSION && after >= NETWORK_DATA_VERSION) seed_list_networks();
  adopt_conventional();
}

bool C_CODEPLUG::import_old_network_file(std::span<std::uint8_t> data) {
  trunked_copy.network.clear();
  C_IMAGE_CURSOR cursor(data);
  trunked_copy.network.read(cursor);
  // A current index below 1 uses entry 1 and makes it current if it is trunked; otherwise false is
  // returned, and only the working copy's network has changed.
  const int c = current_index() < 1 ? 1 : current_index();
  auto* entry = dynamic_cast<C_CP_TRUNKED_PERS*>(personality(c));
  if (!entry) return false;
  current_index_item().set_value(c);
  entry->network.copy_from(trunked_copy.network);
  personality_present().set_value(1);
  return true;
}

// Validation

// The current personality is its working copy; every other entry is taken
// where it lies, designated for its dependent items, as selecting each in
// turn and the current one again would show it.
template <class PART>
bool C_CODEPLUG::each_personality(PART part) {
  mark_sections();
  const int current = current_index();
  bool valid = true;
  for (int i = 1; i <= personality_count(); ++i) {
    C_CP_PERSONALITY* entry = personality(i);
    if (!entry) continue;
    if (i == current) {
      // part runs before the &&, so every entry is checked even after an earlier one failed.
      valid = part(working_copy(current_kind)) && valid;
      continue;
    }
    const DESIGNATION designated(*this, *entry);
    valid = part(*entry) && valid;
  }
  return valid;
}

bool C_CODEPLUG::validate_internal_part(C_DEPEND_LIST* list) {
  return internal.validate(0, list);
}

bool C_CODEPLUG::internal_part_fails_only_by_model() {
  C_DEPEND_LIST list;
  // True only when validation fails, no first fault is recorded, and each of one or more entries
  // is the model number field.
  if (validate_internal_part(&list) || list.first_fault() || list.count() == 0) return false;
  return std::all_of(list.entries().begin(), list.entries().end(),
                     [](const C_DEPEND_ENTRY& e) { return e.field == F_MODEL_NUMBER_IDENTIFIER; });
}

bool C_CODEPLUG::validate_network_parts(C_DEPEND_LIST* list) {
  return each_personality([&](C_CP_PERSONALITY& p) {
    auto* trunked_entry = dynamic_cast<C_CP_TRUNKED_PERS*>(&p);
    if (!trunked_entry) return true;
    // Held in a variable so the hunt part is validated even when the network fails.
    const bool network = trunked_entry->network.validate(0, list);
    return trunked_entry->hunt.validate(0, list) && network;
  });
}

bool C_CODEPLUG::validate_personality_parts(C_DEPEND_LIST* list) {
  const bool personalities = each_personality([&](C_CP_PERSONALITY& p) {
    auto* trunked_entry = dynamic_cast<C_CP_TRUNKED_PERS*>(&p);
    if (!trunked_entry) return p.validate(0, list);
    const bool section_82 = trunked_entry->section_82.validate(0, list);
    return trunked_entry->unit.validate(0, list) && section_82;
  });
  C_CP_RADIO_OPTIONS& options = this->list().options;
  const bool radio = codeplug_version() < 2 ? options.section_81.validate(0, list)
                                            : options.validate(0, list);
  return radio && personalities;
}

void C_CODEPLUG::synchronise_tables(C_CP_TRUNKED_PERS& personality) {
  C_CP_TRUNKED_PERS::synchronise_tables(personality);
}

// The program-wide codeplugs

namespace {

struct PROGRAM_CODEPLUGS {
  // The body runs after both members are built from an empty image, so the hooks are set once the
  // codeplugs exist.
  PROGRAM_CODEPLUGS() { install_codeplug_hooks(); }
  C_CODEPLUG current;
  C_CODEPLUG backup;
};

PROGRAM_CODEPLUGS& program_codeplugs() {
  static PROGRAM_CODEPLUGS codeplugs;
  return codeplugs;
}

}  // namespace

C_CODEPLUG& current_codeplug() { return program_codeplugs().current; }
C_CODEPLUG& backup_codeplug() { return program_codeplugs().backup; }

void install_codeplug_hooks() {
  set_codeplug_version_source([] { return current_codeplug().codeplug_version(); });
  // The flag picks the backup or the current codeplug, where find_item resolves the record's
  // number.
  set_field_item_resolver([](const FIELD_DEF& record, bool backup) {
    return (backup ? backup_codeplug() : current_codeplug()).find_item(record.number);
  });
}
