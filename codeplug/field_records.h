#pragma once
// Constant data of the field dictionary, described record by record.

#include <array>

#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"

// One named record as the dictionary describes it; the flags word follows.
struct FIELD_SPEC {
  std::string_view name;
  FIELD_KIND kind = FIELD_KIND_NONE;
  std::uint32_t flags = 8u << 16;  // shown below version 8: every version
  FIELD_CALLBACK callback_id = FIELD_CALLBACK::none;
  bool item = true;

  constexpr FIELD_SPEC mode(int m) const { return with(FIELD_FLAG_MODE, std::uint32_t(m) << 26); }
  constexpr FIELD_SPEC from(int v) const { return with(FIELD_FLAG_VERSION_FROM, std::uint32_t(v) << 20); }
  constexpr FIELD_SPEC below(int v) const { return with(FIELD_FLAG_VERSION_BELOW, std::uint32_t(v) << 16); }
  constexpr FIELD_SPEC edition(std::uint32_t bits) const { return with(0, bits); }
  // A column of a table field, with its column number; columns have no item of their own.
  constexpr FIELD_SPEC column(int c) const {
    FIELD_SPEC s = with(FIELD_FLAG_LINK, FIELD_FLAG_COLUMN | std::uint32_t(c));
    s.item = false;
    return s;
  }
  // A row field of the conventional details window, showing that column.
  constexpr FIELD_SPEC row(int c) const { return with(FIELD_FLAG_LINK, FIELD_FLAG_ROW | std::uint32_t(c)); }
  // The field this one enables and disables.
  constexpr FIELD_SPEC enables(int field) const { return with(FIELD_FLAG_LINK, std::uint32_t(field)); }
  constexpr FIELD_SPEC no_item() const {
    FIELD_SPEC s = *this;
    s.item = false;
    return s;
  }
  constexpr FIELD_SPEC named(std::string_view n) const {
    FIELD_SPEC s = *this;
    s.name = n;
    return s;
  }
  constexpr FIELD_SPEC callback(FIELD_CALLBACK cb) const {
    FIELD_SPEC s = *this;
    s.callback_id = cb;
    return s;
  }

 private:
  constexpr FIELD_SPEC with(std::uint32_t clear, std::uint32_t set) const {
    FIELD_SPEC s = *this;
    s.flags = (s.flags & ~clear) | set;
    return s;
  }
};

extern const std::array<FIELD_SPEC, FIELD_COUNT> FIELD_SPECS;
extern const std::array<FIELD_COLUMN_PAIR, 40> FIELD_COLUMN_MAP;
extern const std::array<FIELD_COLUMN_PAIR, 2> VIEW_ONLY_COLUMNS;
