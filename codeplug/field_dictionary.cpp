/*
 * Builds one dictionary on first use: 298 named records copied from FIELD_SPECS, each numbered by
 * its position, an empty record 298, 20 tuning records numbered from 32000, and one shared
 * not-found record. Lookups by "WFI_" object name binary-search the named records with
 * compare_field_names, so FIELD_SPECS must stay in that byte order; lookups by number index the
 * arrays directly. Items and the program-wide version come from functions installed later with
 * set_field_item_resolver and set_codeplug_version_source. Until those are installed, item() and
 * backup_item() give nullptr and the version is 7.
 */
#include <algorithm>

#include "codeplug/field_def.h"
#include "codeplug/field_records.h"

namespace {

constexpr std::string_view field_prefix = "WFI_";

struct DICTIONARY {
  // Records 0-297 named, 298 empty.
  std::array<FIELD_DEF, FIELD_COUNT + 1> records;
  std::array<FIELD_DEF, TUNING_FIELD_COUNT> tuning;
  FIELD_DEF not_found;
  FIELD_ITEM_RESOLVER resolver;
  std::function<int()> version_source;

  DICTIONARY() {
    for (int i = 0; i < FIELD_COUNT; ++i) {
      const FIELD_SPEC& spec = FIELD_SPECS[static_cast<std::size_t>(i)];
      FIELD_DEF& r = records[static_cast<std::size_t>(i)];
      r.name = spec.name;
      r.kind = spec.kind;
      r.number = i;
      r.flags = spec.flags;
      r.callback = spec.callback_id;
      r.has_item = spec.item;
    }
    // Record 298 gets only its number. It has no name, and the name search stops at
    // records[FIELD_COUNT], so only find_field_by_number(298) reaches it.
    records[FIELD_COUNT].number = FIELD_COUNT;
    for (int i = 0; i < TUNING_FIELD_COUNT; ++i)
      tuning[static_cast<std::size_t>(i)].number = TUNING_FIELD_FIRST + i;
  }
};

// Built on first use, so no other static object depends on the order of start-up.
DICTIONARY& dictionary() {
  static DICTIONARY d;
  return d;
}

// Handed out fresh each time, so nothing a caller wrote into it lingers.
FIELD_DEF* not_found_record() {
  FIELD_DEF& r = dictionary().not_found;
  r = FIELD_DEF{};
  return &r;
}

}  // namespace

C_CODE* FIELD_DEF::item() const {
  const auto& resolver = dictionary().resolver;
  return has_item && resolver ? resolver(*this, false) : nullptr;
}

C_CODE* FIELD_DEF::backup_item() const {
  const auto& resolver = dictionary().resolver;
  return has_item && resolver ? resolver(*this, true) : nullptr;
}

int compare_field_names(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Where one name is a prefix of the other, the shorter sorts first: "CLIM" against "CLIME" gives
  // -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

FIELD_DEF* find_field_by_name(std::string_view object_name) {
  DICTIONARY& d = dictionary();
  // substr clamps to the name's length, so a name shorter than the prefix, such as "WF", is
  // compared whole and fails here like any other name without the prefix.
  if (object_name.substr(0, field_prefix.size()) != field_prefix) return not_found_record();
  const std::string_view wanted = object_name.substr(field_prefix.size());
  auto begin = d.records.begin();
  auto end = begin + FIELD_COUNT;
  // Searches records 0-297 only. lower_bound needs FIELD_SPECS sorted by compare_field_names; a
  // record out of that order is not found by name, and no error is raised.
  auto it = std::lower_bound(begin, end, wanted, [](const FIELD_DEF& r, std::string_view name) {
    return compare_field_names(r.name, name) < 0;
  });
  return it != end && compare_field_names(it->name, wanted) == 0 ? &*it : not_found_record();
}

FIELD_DEF* find_field_by_number(int number) {
  DICTIONARY& d = dictionary();
  // The upper bound is inclusive, so the empty record 298 is returned too. Negative numbers and
  // 299-31999 fall through to the not-found record.
  if (number >= 0 && number <= FIELD_COUNT) return &d.records[static_cast<std::size_t>(number)];
  if (number >= TUNING_FIELD_FIRST && number < TUNING_FIELD_FIRST + TUNING_FIELD_COUNT)
    return &d.tuning[static_cast<std::size_t>(number - TUNING_FIELD_FIRST)];
  return not_found_record();
}

bool is_not_found(const FIELD_DEF* record) { return record == &dictionary().not_found; }

int current_codeplug_version() {
  const auto& source = dictionary().version_source;
  return source ? source() : 7;
}

void set_codeplug_version_source(std::function<int()> source) {
  dictionary().version_source = std::move(source);
}

void set_field_item_resolver(FIELD_ITEM_RESOLVER resolver) {
  dictionary().resolver = std::move(resolver);
}

void free_field_labels() {
  DICTIONARY& d = dictionary();
  for (auto& r : d.records) r.label.clear();
  for (auto& r : d.tuning) r.label.clear();
}

std::span<const FIELD_COLUMN_PAIR> field_column_map() { return FIELD_COLUMN_MAP; }

const FIELD_DEF* mapped_column(int table, int col) {
  for (const FIELD_COLUMN_PAIR& pair : FIELD_COLUMN_MAP) {
    const FIELD_DEF* column = find_field_by_number(pair.column);
    if (pair.table == table && column->link() == col) return column;
  }
  // Hands out the shared not-found record as it stands, without the reset that not_found_record
  // does; is_not_found still recognises it by its address.
  return &dictionary().not_found;
}

bool is_view_only_column(int table, int column) {
  return std::any_of(
      VIEW_ONLY_COLUMNS.begin(), VIEW_ONLY_COLUMNS.end(),
      [&](const FIELD_COLUMN_PAIR& v) { return v.table == table && v.column == column; });
}
